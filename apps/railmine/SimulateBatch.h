#pragma once
// Batches of the balancing tool: N runs of one plan with the seeds S, S+1,
// ..., each a process of its own (`railmine --simulate ... --seed K --out
// DIR/run-K`), and the merge of runs into the spread of each milestone. A
// batch in DIR leaves:
//   commands.txt  one run a line, as a shell runs it (GNU parallel, a loop)
//   run-K/        each run's files (Simulator.h); run-K.log what it printed
//   summary.csv   by milestone: the runs that reached it and, over those,
//                 the least, 10th percentile, median, 90th percentile and
//                 greatest time (play and time away, seconds)
//   chart.svg     money and income per second: the median of the runs with
//                 the band of their 10th to 90th percentile
// docs/simulate.md has the details.

#include <cstdint>
#include <string>
#include <vector>

#include "Simulator.h"

struct BatchOptions {
    SimulateOptions run;  // what each run plays; its outDir is the batch's folder
    int runs = 1;
    uint64_t firstSeed = 1;
    int jobs = 0;               // runs at once; 0: one for each core
    std::string assets;         // each run's --assets, when given
    bool commandsOnly = false;  // writes commands.txt and runs nothing
};

// The most runs a batch plays, and runs at once.
constexpr int kMaxBatchRuns = 10'000;
constexpr int kMaxBatchJobs = 1'024;

// 0 when every run and the merge are done; 1 when a run fails or the folder
// cannot be written (the runs that did finish are merged all the same); 2
// when the save the runs start from cannot be read.
int RunBatch(const BatchOptions& options);

// Merges the runs in `folders` (each a run's folder, or a folder of run-*/
// folders) into summary.csv and chart.svg in `outDir`, and prints the table:
// 0 when done, 2 when they cannot be merged (no runs, a run's files missing
// or unreadable, runs of different plans or of the same seed), 1 when
// `outDir` cannot be written.
int MergeRuns(const std::vector<std::string>& folders, const std::string& outDir);

// The value at the fraction `p` (0 to 1) of ascending `sorted`, between the
// nearest two ranks (the 10th percentile of 1 to 11 is 2); 0 when empty.
double Percentile(const std::vector<double>& sorted, double p);
