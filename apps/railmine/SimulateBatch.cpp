/*
 * Plays the same simulation under many seeds and boils the results down to tables and a chart.
 * RunBatch turns its options into one shell line per seed, runs them as child processes and passes
 * the finished folders to MergeRuns, which reads their text and CSV files back and writes
 * summary.csv and chart.svg. SweepVariants prepares tuning texts and RunVariants plays a batch for
 * each variant, then sets the summaries side by side. The stages share no memory, only files, so
 * their names and columns must agree on both sides. Status 2 marks input that was refused, 1 a run
 * or write that failed.
 */
#include "SimulateBatch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>

#include "SavedGame.h"
#include "SimulateChart.h"
#include "platform/compat/Charconv.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>

// Handed to posix_spawn so that the runs inherit this process's environment.
extern char** environ;
#endif

namespace fs = std::filesystem;

namespace {
// One word for the shell, whatever it holds; quoted only when it must be, so that a line reads plainly.
std::string Quoted(const std::string& word) {
    // An empty word must be quoted, or the shell would drop the argument altogether. The cast
    // matters because isalnum is undefined for negative char values, which bytes above 127 can be.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("_./:=+-,@%").find(c) != std::string_view::npos;
    });
    if (plain) return word;
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so each quote in the word closes the string,
    // adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The run- prefix is also what RunFolders looks for, so the two must change together.
std::string RunFolder(uint64_t seed) { return fmt::format("run-{}", seed); }

// The shell line of one run: the program and its options, its printing into run-K.log.
std::string RunCommand(const BatchOptions& options, const fs::path& program, const fs::path& dir, uint64_t seed) {
    const SimulateOptions& run = options.run;
    std::vector<std::string> words = {program.string(), "--simulate", fmt::format("{}", run.seconds), "--strategy",
                                      std::string(EnumName(run.plan.strategy))};
    if (run.plan.watchAds) words.push_back("--ads");
    if (!run.fast) words.push_back("--full");
    if (!run.culling) words.push_back("--no-culling");
    // Made absolute so that the line still finds the folder when commands.txt is run from another
    // directory.
    if (!run.from.empty()) words.insert(words.end(), {"--from", fs::absolute(run.from).string()});
    if (!options.assets.empty()) words.insert(words.end(), {"--assets", fs::absolute(options.assets).string()});
    if (!run.tuningFile.empty()) words.insert(words.end(), {"--tuning", run.tuningFile});
    words.insert(words.end(), {"--seed", std::to_string(seed), "--out", (dir / RunFolder(seed)).string()});
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + Quoted(word);
    // The order of the redirections counts: standard output goes to the log first, then 2>&1 sends
    // errors to the same place. The log lies beside the run's folder, not in it, so it exists even
    // if the run never makes its folder.
    return line + " > " + Quoted((dir / (RunFolder(seed) + ".log")).string()) + " 2>&1";
}

bool Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closed before the test so that a failure to flush the last bytes, on a full disk for
    // instance, shows in the stream's state.
    out.close();
    if (!out) std::fprintf(stderr, "railmine: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

#ifndef __EMSCRIPTEN__
// Runs each line with /bin/sh, `jobs` at a time; the seeds of the lines that failed.
std::vector<size_t> RunLines(const std::vector<std::string>& lines, int jobs) {
    std::map<pid_t, size_t> running;
    // These are positions in lines, counted from zero; RunBatch adds its first seed to turn them
    // into seeds.
    std::vector<size_t> failed;
    size_t next = 0;
    while (next < lines.size() || !running.empty()) {
        // Fills every free place before waiting. With four jobs and ten lines, four start here,
        // and then one more each time a child is reaped.
        while (next < lines.size() && static_cast<int>(running.size()) < jobs) {
            const char* argv[] = {"sh", "-c", lines[next].c_str(), nullptr};
            pid_t pid = 0;
            // A shell that could not be started takes no place among the running; its line counts
            // as failed and the next one is tried.
            if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
                failed.push_back(next);
            else
                running[pid] = next;
            ++next;
        }
        // Reached with nothing running when every start just tried failed; waiting would then have
        // no child to wait for, so the outer condition decides instead.
        if (running.empty()) continue;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) break;
        const auto it = running.find(done);
        // Waiting on -1 reaps any child of this process, so one that was not started here is
        // passed over.
        if (it == running.end()) continue;
        // A run killed by a signal did not exit normally and counts as failed, just like one with
        // a nonzero status.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(it->second);
        running.erase(it);
    }
    // Runs fail in the order they end, but RunBatch searches this list with binary_search, which
    // needs it sorted.
    std::sort(failed.begin(), failed.end());
    return failed;
}
#endif

// One run's files as the merge reads them.
struct RunFiles {
    // times, money and income are parallel: ReadRun adds to all three for each row, so one index
    // names the same moment in each. At depends on this.
    fs::path folder;
    std::string plan;
    std::string tuning;  // the tuning file, or empty
    uint64_t seed = 0;
    std::vector<double> times, money, income;  // timeline.csv's rows
    std::vector<std::pair<std::string, double>> milestones;  // name and time_s, in the order reached
};

std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    // A plain split on commas, with no quoting. An empty cell in the middle is kept, but nothing
    // follows a final comma: "a,,b" gives three cells and "a,b," gives two. An empty line gives
    // none.
    std::istringstream parts(line);
    for (std::string cell; std::getline(parts, cell, ',');) cells.push_back(cell);
    return cells;
}

bool Number(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = compat::FromChars(text.data(), end, value);
    // The whole text must be one finite number: "12s" leaves ptr short of the end, and nan or inf
    // fails isfinite.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// A run's files, or the reason they do not read.
std::optional<RunFiles> ReadRun(const fs::path& folder, std::string& error) {
    RunFiles run{folder, {}, {}, 0, {}, {}, {}, {}};
    const auto about = ReadText(folder / "run.txt");
    const auto timeline = ReadText(folder / "timeline.csv");
    const auto milestones = ReadText(folder / "milestones.csv");
    if (!about || !timeline || !milestones) {
        error = "it lacks run.txt, timeline.csv or milestones.csv (a run of --simulate writes them)";
        return std::nullopt;
    }
    std::istringstream lines(*about);
    bool seeded = false;
    // The lines of run.txt may come in any order, others are ignored, and a repeated one replaces
    // the earlier. The trailing space in each prefix keeps a longer word from matching.
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("plan ")) run.plan = line.substr(5);
        if (line.starts_with("tuning ")) run.tuning = line.substr(7);
        if (line.starts_with("seed ")) {
            const std::string seed = line.substr(5);
            const auto [ptr, ec] = compat::FromChars(seed.data(), seed.data() + seed.size(), run.seed);
            // A flag is needed because 0 is a valid seed and cannot stand for a missing one.
            seeded = ec == std::errc() && ptr == seed.data() + seed.size();
        }
    }
    if (run.plan.empty() || !seeded) {
        error = "its run.txt does not name a plan and a seed";
        return std::nullopt;
    }
    std::istringstream rows(*timeline);
    std::string header;
    std::getline(rows, header);
    const std::vector<std::string> columns = Cells(header);
    const auto column = [&](const char* name) {
        // A missing column gives columns.size(), which the test below looks for. Searching by name
        // lets timeline.csv gain or reorder columns without breaking the merge.
        return static_cast<size_t>(std::find(columns.begin(), columns.end(), name) - columns.begin());
    };
    const size_t at = column("time_s"), money = column("money"), income = column("income_per_s");
    if (at == columns.size() || money == columns.size() || income == columns.size()) {
        error = "its timeline.csv has no time_s, money and income_per_s columns";
        return std::nullopt;
    }
    int number = 1;
    for (std::string line; std::getline(rows, line);) {
        ++number;
        const std::vector<std::string> cells = Cells(line);
        double t = 0, m = 0, i = 0;
        // The count of cells is compared first, which keeps the three indexes in bounds for a
        // short row.
        if (cells.size() != columns.size() || !Number(cells[at], t) || !Number(cells[money], m) ||
            !Number(cells[income], i)) {
            error = fmt::format("line {} of its timeline.csv does not read", number);
            return std::nullopt;
        }
        run.times.push_back(t);
        run.money.push_back(m);
        run.income.push_back(i);
    }
    if (run.times.empty()) {
        error = "its timeline.csv has no rows";
        return std::nullopt;
    }
    std::istringstream reached(*milestones);
    std::getline(reached, header);
    number = 1;
    for (std::string line; std::getline(reached, line);) {
        ++number;
        const std::vector<std::string> cells = Cells(line);
        double t = 0;
        // Unlike the timeline, this table is read by position: exactly four cells, the name first
        // and the time in seconds second.
        if (cells.size() != 4 || !Number(cells[1], t)) {
            error = fmt::format("line {} of its milestones.csv does not read", number);
            return std::nullopt;
        }
        run.milestones.emplace_back(cells[0], t);
    }
    return run;
}

// The run folders `folder` stands for: itself when it holds a run, else its run-*/ folders.
std::vector<fs::path> RunFolders(const fs::path& folder) {
    // run.txt decides: a folder that has one is taken as a single run even if it also holds run-*
    // folders.
    if (fs::exists(folder / "run.txt")) return {folder};
    std::vector<fs::path> runs;
    std::error_code ec;
    // With an error code the iterator yields no entries instead of throwing when the folder cannot
    // be opened, and MergeRuns then reports that it holds no run. Entries come in no set order,
    // which the sort by seed there makes up for.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_directory() && entry.path().filename().string().starts_with("run-")) runs.push_back(entry.path());
    return runs;
}

// A run's value at time `t`: its last row at or before it.
double At(const RunFiles& run, const std::vector<double>& values, double t) {
    // upper_bound finds the first row later than t, and the one before it is the answer. With rows
    // at 0, 60 and 120, t = 90 finds index 2 and gives row 1. A time before the first row gives
    // the first value, one past the end the last. The rows must be in ascending time.
    const auto after = std::upper_bound(run.times.begin(), run.times.end(), t);
    return values[after == run.times.begin() ? 0 : static_cast<size_t>(after - run.times.begin()) - 1];
}

struct Spread {
    double min, p10, median, p90, max;
};

// Taken by value because it is sorted here, leaving the caller's order alone. It must not be
// empty, since front and back are read.
Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), Percentile(values, 0.1), Percentile(values, 0.5), Percentile(values, 0.9), values.back()};
}
}  // namespace

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const double at = std::clamp(p, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    // At the last element there is no next one, so above stays on it and the interpolation adds
    // nothing.
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

// Reads and compares all runs before writing anything, so a refused merge leaves outDir untouched.
// One unreadable run refuses the whole merge, because leaving it out would quietly change the
// percentiles.
int MergeRuns(const std::vector<std::string>& folders, const std::string& outDir) {
    std::vector<RunFiles> runs;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(folder)) {
            std::fprintf(stderr, "railmine: --merge: %s is not a folder\n", folder.c_str());
            return 2;
        }
        const std::vector<fs::path> found = RunFolders(folder);
        if (found.empty()) {
            std::fprintf(stderr, "railmine: --merge: %s holds no run (no run.txt, no run-*/ folders)\n",
                         folder.c_str());
            return 2;
        }
        for (const fs::path& path : found) {
            std::string error;
            std::optional<RunFiles> run = ReadRun(path, error);
            if (!run) {
                std::fprintf(stderr, "railmine: --merge: the run in %s does not read: %s\n", path.c_str(),
                             error.c_str());
                return 2;
            }
            runs.push_back(std::move(*run));
        }
    }
    // By seed, whatever order the folders were given or listed in, so that a merge always comes out the same.
    std::sort(runs.begin(), runs.end(), [](const RunFiles& a, const RunFiles& b) { return a.seed < b.seed; });
    // Plans and tunings are compared with the first run, which is enough to prove them all equal.
    // Seeds are compared with the neighbour, since sorting has put equal ones side by side.
    for (size_t k = 1; k < runs.size(); ++k) {
        if (runs[k].plan != runs[0].plan) {
            std::fprintf(stderr, "railmine: --merge: the runs play different plans: %s (%s) and %s (%s)\n",
                         runs[0].plan.c_str(), runs[0].folder.c_str(), runs[k].plan.c_str(), runs[k].folder.c_str());
            return 2;
        }
        if (runs[k].tuning != runs[0].tuning) {
            const auto named = [](const RunFiles& run) { return run.tuning.empty() ? std::string("none") : run.tuning; };
            std::fprintf(stderr, "railmine: --merge: the runs play different tunings: %s (%s) and %s (%s)\n",
                         named(runs[0]).c_str(), runs[0].folder.c_str(), named(runs[k]).c_str(),
                         runs[k].folder.c_str());
            return 2;
        }
        if (runs[k].seed == runs[k - 1].seed) {
            std::fprintf(stderr, "railmine: --merge: %s and %s are runs of the same seed %llu\n",
                         runs[k - 1].folder.c_str(), runs[k].folder.c_str(),
                         static_cast<unsigned long long>(runs[k].seed));
            return 2;
        }
    }

    // Every milestone any run reached, in the order of the runs' tables; then by median time.
    std::vector<std::string> names;
    for (const RunFiles& run : runs)
        for (const auto& [name, at] : run.milestones)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    struct Row {
        std::string name;
        size_t reached;
        Spread spread;
    };
    std::vector<Row> rows;
    for (const std::string& name : names) {
        // Only runs that reached the milestone count here, so its percentiles describe those
        // alone; the reached column shows how many they were. The list cannot be empty, as each
        // name came from some run.
        std::vector<double> times;
        for (const RunFiles& run : runs)
            for (const auto& [reached, at] : run.milestones)
                if (reached == name) times.push_back(at);
        rows.push_back({name, times.size(), SpreadOf(times)});
    }
    // A stable sort keeps milestones with equal medians in the order they were first found.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.spread.median < b.spread.median; });

    // A percentile between two whole seconds, to a tenth: 906, not 906.0000000000001.
    const auto tenths = [](double seconds) { return std::round(seconds * 10) / 10; };
    std::string summary = "milestone,reached,runs,min_s,p10_s,median_s,p90_s,max_s\n";
    for (const Row& r : rows)
        summary += fmt::format("{},{},{},{},{},{},{},{}\n", r.name, r.reached, runs.size(), tenths(r.spread.min),
                               tenths(r.spread.p10), tenths(r.spread.median), tenths(r.spread.p90),
                               tenths(r.spread.max));

    // The run with the lowest seed sets the chart's time axis, and the others are sampled at its
    // times through At. A run that ended earlier goes on contributing its last value.
    const std::vector<double>& times = runs[0].times;
    ChartSeries money{"money", "#e09a1a", {}, {}, {}}, income{"income per second", "#3d8bff", {}, {}, {}};
    for (double t : times)
        for (ChartSeries* series : {&money, &income}) {
            // At each time the values of all runs are spread anew, so the median line and the p10
            // to p90 band need not follow any single run.
            std::vector<double> values;
            for (const RunFiles& run : runs) values.push_back(At(run, series == &money ? run.money : run.income, t));
            const Spread s = SpreadOf(values);
            series->line.push_back(s.median);
            series->low.push_back(s.p10);
            series->high.push_back(s.p90);
        }
    const std::string title = fmt::format("railmine --simulate: {}; {} runs, seeds {} to {}", runs[0].plan,
                                          runs.size(), runs.front().seed, runs.back().seed);
    std::ostringstream chart;
    WriteChart(title, times, {money, income}, chart);

    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec && fs::is_directory(outDir)) ec.clear();
    if (ec) {
        std::fprintf(stderr, "railmine: cannot create %s (%s)\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    if (!Write(fs::path(outDir) / "summary.csv", summary) || !Write(fs::path(outDir) / "chart.svg", chart.str()))
        return 1;
    std::printf("%s\n", title.c_str());
    std::printf("%-16s %8s %14s %14s %14s %14s %14s\n", "milestone", "reached", "min", "p10", "median", "p90", "max");
    for (const Row& r : rows)
        std::printf("%-16s %8s %14s %14s %14s %14s %14s\n", r.name.c_str(),
                    fmt::format("{}/{}", r.reached, runs.size()).c_str(), Duration(r.spread.min).c_str(),
                    Duration(r.spread.p10).c_str(), Duration(r.spread.median).c_str(), Duration(r.spread.p90).c_str(),
                    Duration(r.spread.max).c_str());
    std::printf("summary.csv and chart.svg in %s\n", outDir.c_str());
    return 0;
}

// The folder a batch writes into, made when missing; false, with the reason said, when it cannot be.
static bool MakeOutputFolder(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // An error is dropped when the folder is there after all, since only its absence would stop
    // the batch from writing.
    if (ec && fs::is_directory(dir)) ec.clear();
    if (ec) {
        std::fprintf(stderr, "railmine: cannot create %s (%s)\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// A status of 2 means that the starting save was refused or that the merge turned the runs down,
// and RunVariants stops on it. With failed runs the status is 1 whatever the merge says.
int RunBatch(const BatchOptions& options) {
    // A save every run would refuse is said once, before any run is played.
    if (!options.run.from.empty()) {
        std::string error;
        // Opened only to learn whether it reads; the copy is dropped at once, and each run opens
        // the save again through its --from option.
        if (!SavedGame::ReadCopy(options.run.from, error)) {
            std::fprintf(stderr, "railmine: cannot start from the saved game in %s: %s\n", options.run.from.c_str(),
                         error.c_str());
            return 2;
        }
    }
    // Absolute because the path goes into commands that may be run later from elsewhere.
    const fs::path dir = fs::absolute(options.run.outDir);
    if (!MakeOutputFolder(dir)) return 1;
    std::error_code ec;
    // The link is resolved here, in this process, because inside the shell that runs a line
    // /proc/self/exe would name another program.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "railmine: cannot name this program for the batch's runs (%s)\n", ec.message().c_str());
        return 1;
    }
    std::vector<std::string> lines;
    for (int k = 0; k < options.runs; ++k)
        lines.push_back(RunCommand(options, program, dir, options.firstSeed + static_cast<uint64_t>(k)));
    std::string commands;
    for (const std::string& line : lines) commands += line + '\n';
    // Written even when the batch is played right away, so the folder keeps a record of each run's
    // exact command.
    if (!Write(dir / "commands.txt", commands)) return 1;
    if (options.commandsOnly) {
        std::printf("%d runs in %s; run them with: parallel --will-cite < %s, then: %s --merge %s --out %s\n", options.runs,
                    (dir / "commands.txt").c_str(), Quoted((dir / "commands.txt").string()).c_str(),
                    Quoted(program.string()).c_str(), Quoted(dir.string()).c_str(), Quoted(dir.string()).c_str());
        return 0;
    }
#ifdef __EMSCRIPTEN__
    std::fputs("railmine: this build plays one run at a time; --commands-only writes the batch's commands\n", stderr);
    return 1;
#else
    // hardware_concurrency may return 0 when the count is unknown, and max turns that into one
    // job.
    const int jobs = options.jobs > 0 ? options.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const std::vector<size_t> failed = RunLines(lines, jobs);
    for (size_t k : failed)
        std::fprintf(stderr, "railmine: the run of seed %llu failed; what it printed is in %s\n",
                     static_cast<unsigned long long>(options.firstSeed + k),
                     (dir / (RunFolder(options.firstSeed + k) + ".log")).c_str());
    // Without a single finished run there is nothing to merge, and MergeRuns needs at least one.
    if (failed.size() == lines.size()) return 1;
    std::vector<std::string> finished;
    for (size_t k = 0; k < lines.size(); ++k)
        if (!std::binary_search(failed.begin(), failed.end(), k))
            finished.push_back((dir / RunFolder(options.firstSeed + k)).string());
    const int merged = MergeRuns(finished, dir.string());
    // The finished runs are still merged, so a partial summary is left for reading, but the status
    // tells that it is not the full batch.
    return failed.empty() ? merged : 1;
#endif
}

namespace {
// A batch's summary.csv, as milestone to (reached, runs, median_s), in its order.
struct SummaryRow {
    std::string milestone;
    int reached = 0, runs = 0;
    double median = 0;
};

std::optional<std::vector<SummaryRow>> ReadSummary(const fs::path& folder) {
    const auto text = ReadText(folder / "summary.csv");
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string line;
    std::getline(lines, line);  // the header
    std::vector<SummaryRow> rows;
    for (; std::getline(lines, line);) {
        const std::vector<std::string> cells = Cells(line);
        double reached = 0, runs = 0, median = 0;
        // The positions follow the header that MergeRuns writes: 1 is reached, 2 is runs and 5 is
        // median_s. A change to that header must be made here as well. One bad row discards the
        // whole summary.
        if (cells.size() != 8 || !Number(cells[1], reached) || !Number(cells[2], runs) || !Number(cells[5], median))
            return std::nullopt;
        rows.push_back({cells[0], static_cast<int>(reached), static_cast<int>(runs), median});
    }
    return rows;
}

// The pointer leads into rows and holds only while that vector lives unchanged. Null means that no
// run of the batch reached the milestone.
const SummaryRow* Find(const std::vector<SummaryRow>& rows, const std::string& milestone) {
    for (const SummaryRow& row : rows)
        if (row.milestone == milestone) return &row;
    return nullptr;
}

// "1h 02m 03s", or "-" when no run reached it; "(3/5)" after it when only some did.
std::string Cell(const SummaryRow* row) {
    if (!row) return "-";
    std::string text = Duration(row->median);
    if (row->reached < row->runs) text += fmt::format(" ({}/{})", row->reached, row->runs);
    return text;
}

// "+0h 02m 00s" or "-0h 02m 00s".
std::string Change(double seconds) { return (seconds < 0 ? "-" : "+") + Duration(std::fabs(seconds)); }

std::string FolderName(const std::string& label) {
    std::string name;
    // Other characters, slashes and blanks among them, become underscores, so a label makes one
    // folder name and not a path: "a/b c" turns into "a_b_c", while price.egg=400 stays as it is.
    for (char c : label)
        name += std::isalnum(static_cast<unsigned char>(c)) || std::string_view("._=-+").find(c) != std::string_view::npos
                    ? c
                    : '_';
    return name;
}
}  // namespace

std::optional<std::vector<Variant>> SweepVariants(const std::string& key, const std::vector<std::string>& values,
                                                  const std::string& base, std::string& error) {
    std::string baseText;
    if (!base.empty()) {
        const auto text = ReadText(base);
        if (!text || fs::is_directory(base)) {
            error = base + ": cannot read the tuning file";
            return std::nullopt;
        }
        baseText = *text;
        // Without a closing line feed the comment line added next would run on from the base
        // file's last line.
        if (!baseText.empty() && baseText.back() != '\n') baseText += '\n';
    }
    if (values.empty()) {
        error = "--sweep " + key + ": give the values after '=', split by commas (price.egg=400,500,600)";
        return std::nullopt;
    }
    std::vector<Variant> variants;
    for (const std::string& value : values) {
        const std::string label = key + "=" + value;
        // Labels are compared as text, so 400 given twice is refused while 400 and 400.0 count as
        // two variants.
        for (const Variant& v : variants)
            if (v.label == label) {
                error = "--sweep " + label + ": the value is given twice";
                return std::nullopt;
            }
        Variant variant;
        variant.label = label;
        variant.folder = FolderName(label);
        variant.write = (base.empty() ? std::string() : "# " + fs::absolute(base).string() + "\n" + baseText) +
                        "# the sweep's value\n" + key + " = " + value + "\n";
        std::string reason;
        // Each composed text is parsed now, so a wrong key or value is reported before any batch
        // is played. Nothing goes to disk here: RunVariants writes the text out later.
        if (!ReadTuning(variant.write, "--sweep " + label, reason)) {
            error = reason;
            return std::nullopt;
        }
        variants.push_back(std::move(variant));
    }
    return variants;
}

// Plays the variants one after another, each batch with its own jobs. With compare set, the first
// two variants are the two sides, so there must be at least two.
int RunVariants(const BatchOptions& options, const std::vector<Variant>& variants, bool compare) {
    const fs::path dir = fs::absolute(options.run.outDir);
    if (!MakeOutputFolder(dir)) return 1;
    std::error_code ec;
    int status = 0;
    std::vector<std::vector<SummaryRow>> summaries;
    for (const Variant& variant : variants) {
        BatchOptions batch = options;
        batch.run.outDir = (dir / variant.folder).string();
        // A variant without a tuning file of its own gets tuning.txt in its folder, where its text
        // is written below; a named file is used from where it lies.
        batch.run.tuningFile = variant.tuningFile.empty() ? (dir / variant.folder / "tuning.txt").string()
                                                          : fs::absolute(variant.tuningFile).string();
        if (!variant.write.empty()) {
            fs::create_directories(batch.run.outDir, ec);
            if (!Write(batch.run.tuningFile, variant.write)) return 1;
        }
        std::printf("== %s\n", variant.label.c_str());
        // Flushed so that the heading shows before the batch, which can take long, even when
        // output goes to a file or pipe.
        std::fflush(stdout);
        const int played = RunBatch(batch);
        // Refused input ends the sweep. A status of 1 is only remembered, because the runs that
        // did finish may still have left a summary to compare.
        if (played == 2) return 2;
        status = std::max(status, played);
        if (options.commandsOnly) continue;
        auto summary = ReadSummary(batch.run.outDir);
        if (!summary) {
            std::fprintf(stderr, "railmine: the summary of %s does not read (%s)\n", variant.label.c_str(),
                         (fs::path(batch.run.outDir) / "summary.csv").c_str());
            return 1;
        }
        summaries.push_back(std::move(*summary));
    }
    // With only commands written there are no summaries, and the tables below would have nothing
    // to index.
    if (options.commandsOnly) return status;

    // Every milestone any variant reached: the first variant's order, then the others' new ones.
    std::vector<std::string> names;
    for (const auto& summary : summaries)
        for (const SummaryRow& row : summary)
            if (std::find(names.begin(), names.end(), row.milestone) == names.end()) names.push_back(row.milestone);

    std::string csv = "variant,milestone,reached,runs,median_s\n";
    // summaries holds one entry per variant in the same order, because the loop above either adds
    // one or returns; the index v relies on it.
    for (size_t v = 0; v < variants.size(); ++v)
        for (const SummaryRow& row : summaries[v])
            csv += fmt::format("{},{},{},{},{}\n", variants[v].label, row.milestone, row.reached, row.runs, row.median);
    if (!Write(dir / "sweep.csv", csv)) return 1;

    std::printf("\nmedian time of %d run%s a variant, seeds %llu to %llu\n%-16s", options.runs,
                options.runs == 1 ? "" : "s", static_cast<unsigned long long>(options.firstSeed),
                static_cast<unsigned long long>(options.firstSeed + static_cast<uint64_t>(options.runs) - 1),
                "milestone");
    // A column as wide as the widest label, and at least as a time with its share of the runs.
    int width = 20;
    // The heading and the cells use the same width, so a label longer than 20 characters widens
    // each variant's column and the rows stay aligned.
    for (const Variant& variant : variants) width = std::max(width, static_cast<int>(variant.label.size()));
    for (const Variant& variant : variants) std::printf(" %*s", width, variant.label.c_str());
    if (compare) std::printf(" %20s %8s", "change", "%");
    std::printf("\n");
    std::string changes = "milestone,a_reached,a_median_s,b_reached,b_median_s,change_s,change_pct\n";
    for (const std::string& name : names) {
        std::printf("%-16s", name.c_str());
        for (const auto& summary : summaries) std::printf(" %*s", width, Cell(Find(summary, name)).c_str());
        if (compare) {
            const SummaryRow* a = Find(summaries[0], name);
            const SummaryRow* b = Find(summaries[1], name);
            // Two forms of the same result: the printed table shows a dash where there is nothing
            // to compare, while compare.csv gets an empty cell, which is easier to read as data.
            std::string change = "-", percent = "-", changeCell, percentCell;
            if (a && b) {
                const double by = b->median - a->median;
                change = Change(by);
                changeCell = fmt::format("{}", by);
                // A median of zero has no percentage, so only the change in seconds is given then.
                if (a->median > 0) {
                    // Scaled by 1000 and divided by 10 after rounding, which leaves one decimal.
                    // From 900 to 780 seconds, by is -120, the rounded figure is -133 and the
                    // result is -13.3.
                    const double pct = std::round(1000 * by / a->median) / 10;
                    percent = fmt::format("{:+.1f}", pct);
                    percentCell = fmt::format("{}", pct);
                }
            }
            std::printf(" %20s %8s", change.c_str(), percent.c_str());
            const auto reached = [](const SummaryRow* r) { return r ? std::to_string(r->reached) : std::string("0"); };
            const auto median = [](const SummaryRow* r) { return r ? fmt::format("{}", r->median) : std::string(); };
            changes += fmt::format("{},{},{},{},{},{},{}\n", name, reached(a), median(a), reached(b), median(b),
                                   changeCell, percentCell);
        }
        std::printf("\n");
    }
    if (compare && !Write(dir / "compare.csv", changes)) return 1;
    std::printf("%s in %s\n", compare ? "compare.csv and sweep.csv" : "sweep.csv", dir.c_str());
    return status;
}
