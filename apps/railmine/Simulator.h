#pragma once
// `railmine --simulate`: the balancing tool. It plays the real game headless
// (what is only seen skipped) from an empty start or a copy of a save, in an
// in-memory store that nothing writes back, with a bot that taps the game's
// controls by a strategy. Play comes in sessions with time away between them,
// as a player returns for the offline earnings. It writes, into the output
// folder:
//   timeline.csv    a row a minute of play and one on each return
//   milestones.csv  when each milestone was first reached
//   chart.svg       money and income per second over time, log scale
//   played.svg      the same over the time played, the returns from time away marked
//   run.txt         the plan, the seed and the tuning file, which a merge of runs checks
//   income.csv      the money gained so far by source, at each timeline row
// and prints the milestone table. docs/simulate.md has the details.

#include <cstdint>
#include <optional>
#include <string>

#include "Bot.h"
#include "refdata/Tuning.h"

struct SimulateOptions {
    double seconds = 7 * 24 * 3600.0;  // the span, play and time away together
    BotPlan plan;
    std::string outDir = "simulate";
    std::string from;  // a save's folder (its prefs.db is read, never written); empty: a first start
    bool fast = true;  // the frames between the bot's taps step only what decides money and time (FastEconomy)
    bool culling = true;  // and of the cars' views only those an excavator can feel (FastEconomy::set_culling)
    std::optional<uint64_t> seed;  // the game's random source; none: where it starts (Random::kStartSeed)
    std::string tuningFile;        // the file `tuning` was read from (--tuning), which run.txt names; empty: none
    std::optional<Tuning> tuning;  // the economy's numbers for this run; none: the shipped ones
};

// Reads the tuning file `path` into `options` (tuning and tuningFile); false
// with `error` ("FILE:LINE: KEY: REASON", or that the file does not read).
bool ReadTuningFile(const std::string& path, SimulateOptions& options, std::string& error);

// "best-value with ads, 1d 00h 00m": what a run plays, which runs merged together must share.
std::string PlanTitle(const SimulateOptions& options);
// "1d 02h 03m" from a day on, else "2h 03m 04s".
std::string Duration(double seconds);

// The session pattern: this much play, then this long away.
constexpr double kSessionSeconds = 30 * 60.0;
constexpr double kAwaySeconds = 2 * 3600.0;

// 0 when the run and its files are done; 2 when the save to start from cannot be read; 1 when the
// output folder cannot be used.
int RunSimulation(const SimulateOptions& options);
