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
#include <optional>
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

// One variant of a sweep or a comparison: a batch of the same plan and seeds
// under one tuning file.
struct Variant {
    std::string label;       // how the tables name it: "price.egg=400", or the tuning file's name
    std::string folder;      // its batch's folder under the sweep's
    std::string tuningFile;  // the file its runs read (--tuning)
    std::string write;       // when not empty, the file's text, written before the runs
};

// Plays each variant as a batch of `options` (RunBatch: the same runs and
// seeds for every variant) in its folder under options.run.outDir, then
// prints each milestone's median time by variant and writes sweep.csv
// (`variant,milestone,reached,runs,median_s`); with `compare` (two variants,
// A and B) it prints the change from A to B too and writes compare.csv
// (`milestone,a_reached,a_median_s,b_reached,b_median_s,change_s,change_pct`).
// The status is RunBatch's, the worst of the variants'.
int RunVariants(const BatchOptions& options, const std::vector<Variant>& variants, bool compare);

// A sweep's variants: `key` set to each of `values` over the tuning file
// `base` (none when empty), each a tuning.txt in its folder. None, with
// `error`, when a value does not read or the key cannot be set.
std::optional<std::vector<Variant>> SweepVariants(const std::string& key, const std::vector<std::string>& values,
                                                  const std::string& base, std::string& error);

// The value at the fraction `p` (0 to 1) of ascending `sorted`, between the
// nearest two ranks (the 10th percentile of 1 to 11 is 2); 0 when empty.
double Percentile(const std::vector<double>& sorted, double p);
