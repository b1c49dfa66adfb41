// railmine: the idle mining game. It plays in a portrait window when there is
// a display, and headless otherwise (or when asked): the same game at a fixed
// step of 1/60 s, for a number of seconds or as a driver script tells it.

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Driver.h"
#include "RunLimits.h"
#include "SavedGame.h"
#include "SimulateBatch.h"
#include "Simulator.h"
#include "StateDump.h"
#include "WindowRun.h"
#include "core/GameState.h"
#include "demo/Demo.h"
#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "game/GameSettings.h"
#include "game/Launch.h"
#include "minecars/MinecarMgr.h"
#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/compat/Charconv.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Visuals.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "save/LocalSave.h"

namespace {
constexpr int kUsageError = 2;
constexpr int kUnsaved = 4;  // the run ended with changes the save would not take
constexpr int kSaveInUse = 5;  // another game has the save open

struct Options {
    bool headless = false;
    bool window = false;  // a script drawn in a window
    double seconds = 10;
    bool secondsGiven = false;
    std::string screenshot;
    std::string windowSize;
    bool noVsync = false;
    int maxFps = -1;  // unset: the window's own cap
    std::string assets;
    std::string script;
    std::string dataDir;
    std::string simulate;  // the span of a balancing run
    std::string strategy = "cheapest";
    bool ads = false;
    std::string out = "simulate";
    std::string from;
    bool full = false;  // --simulate with whole frames throughout
    bool noCulling = false;  // --simulate's fast frames place every car every frame
    std::string seed;           // --simulate's random source, or a batch's first seed
    int runs = 1;               // a batch of --simulate runs
    int jobs = 0;               // a batch's runs at once; 0: one for each core
    bool commandsOnly = false;  // a batch's command list, without playing it
    std::vector<std::string> merge;  // folders of runs to merge
    std::string tuning;                 // --simulate's economy numbers (docs/simulate.md)
    std::string sweep;                  // KEY=a,b,c: a batch for each value
    std::vector<std::string> compare;   // two tuning files, a batch for each
    bool tuningKeys = false;            // lists the keys a tuning file sets
    std::string demo;   // a demonstration scene instead of the game
    std::string exportSave;  // write the save to this file, and play nothing
    std::string importSave;  // replace the save with this exported one, and play nothing
};

// "3600", "90m", "12h", "7d", "2w": a span in seconds, minutes, hours, days or weeks.
std::optional<double> ParseSpan(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [unit, ec] = compat::FromChars(text.data(), end, value);
    if (ec != std::errc() || !(value > 0)) return std::nullopt;
    const std::string_view suffix(unit, static_cast<size_t>(end - unit));
    const struct {
        const char* suffix;
        double seconds;
    } units[] = {{"", 1}, {"s", 1}, {"m", 60}, {"h", 3600}, {"d", 86400}, {"w", 7 * 86400}};
    // Less than the bot's one decision a second would report a run in which
    // nothing was played.
    for (const auto& u : units)
        if (suffix == u.suffix && value * u.seconds >= 1) return value * u.seconds;
    return std::nullopt;
}

// "450x800" as a size in pixels; none unless both are 1 to 16384, written as
// plain digits: scanf would let blanks and signs in before each number.
std::optional<glm::ivec2> ParseSize(const std::string& text) {
    const char* const end = text.data() + text.size();
    const auto number = [end](const char*& at, int& value) {
        if (at == end || *at < '0' || *at > '9') return false;
        const auto [next, ec] = std::from_chars(at, end, value);
        at = next;
        return ec == std::errc() && value >= 1 && value <= RunLimits::kMaxScreen;
    };
    const char* at = text.data();
    int w = 0, h = 0;
    if (!number(at, w) || at == end || *at++ != 'x' || !number(at, h) || at != end) return std::nullopt;
    return glm::ivec2(w, h);
}

// The player's saved values and the event log, opened before the game boots. A scripted run
// starts from an empty store of its own unless it is given a folder, so that
// it repeats exactly and never touches the player's save. False when another
// game has the save open: two games writing one save each write their own
// money over the other's, so the second one does not start.
bool OpenPreferences(const Options& options) {
    if (options.dataDir.empty() && !options.script.empty()) return true;
    std::string error;
    const auto directory = options.dataDir.empty() ? SavedGame::DefaultFolder(error)
                                                   : std::optional<std::filesystem::path>(options.dataDir);
    if (directory && !SavedGame::Claim(*directory, error)) {
        std::fprintf(stderr, "railmine: the saved game in %s is in use: %s; close that game first\n",
                     directory->string().c_str(), error.c_str());
        return false;
    }
    if (directory && !error.empty()) {
        Log::Warning("Preferences: no other game is kept off " + directory->string() + ": " + error);
        error.clear();
    }
    std::unique_ptr<PreferenceStore> store = directory ? SavedGame::Open(*directory, error) : nullptr;
    if (!store) {
        Log::Error("Preferences: " + error + "; this run's changes are kept in memory only");
        return true;
    }
    PreferenceStore::Install(std::move(store));
    Analytics::OpenLog(*directory);
    return true;
}

// --export-save and --import-save: the save of --data-dir (or the player's)
// to or from one file; nothing is played. A refused import changes nothing.
int TransferSave(const Options& options) {
    Log::SetPrintLevel(LogLevel::Warning);
    std::string error;
    const auto directory = options.dataDir.empty() ? SavedGame::DefaultFolder(error)
                                                   : std::optional<std::filesystem::path>(options.dataDir);
    if (!directory) {
        std::fprintf(stderr, "railmine: no saved game to %s: %s\n",
                     options.exportSave.empty() ? "import into" : "export", error.c_str());
        return 1;
    }
    if (!options.exportSave.empty()) {
        if (!SavedGame::Export(*directory, options.exportSave, error)) {
            std::fprintf(stderr, "railmine: cannot export the saved game in %s: %s\n", directory->string().c_str(),
                         error.c_str());
            return 1;
        }
        std::printf("railmine: exported the saved game in %s to %s\n", directory->string().c_str(),
                    options.exportSave.c_str());
        return 0;
    }
    // Checked whole before anything of the folder is touched, the lock's file too.
    const auto imported = SavedGame::ReadExport(options.importSave, error);
    if (!imported) {
        std::fprintf(stderr, "railmine: refused to import %s: %s; nothing was changed\n", options.importSave.c_str(),
                     error.c_str());
        return 1;
    }
    if (!SavedGame::Claim(*directory, error)) {
        std::fprintf(stderr, "railmine: the saved game in %s is in use: %s; close that game first\n",
                     directory->string().c_str(), error.c_str());
        return kSaveInUse;
    }
    std::string message;
    if (!SavedGame::Import(*directory, *imported, message)) {
        std::fprintf(stderr, "railmine: cannot import %s: %s; the save is as it was\n", options.importSave.c_str(),
                     message.c_str());
        return 1;
    }
    std::printf("railmine: %s: %s\n", options.importSave.c_str(), message.c_str());
    return 0;
}

// Game time between two progress lines of a headless run.
constexpr double kReportEvery = 10;

// "    10 s  money 66  income 0.13/s": the idle loop's progress in the HUD's
// money text, one line each.
void ReportProgress() {
    std::printf("%6.0f s  money %s  income %s/s\n", Time::time(),
                AcNumMgr::ACNum(CurrencyMgr::Instance().Money(), AcNumCdt::Auto, 3).c_str(),
                AcNumMgr::ACNum(MinecarMgr::Instance().IncomePerSecond(), AcNumCdt::Float, 3).c_str());
}

// "railmine: ran 10.00 s of the arena demo in 600 frames": a demo has no money to report.
int RunDemoHeadless(const Options& options, long frames) {
    if (!LoadDemoScene(options.demo)) return 1;
    for (long frame = 1; frame <= frames; ++frame) Engine::Step(Engine::kFixedStep);
    std::printf("railmine: ran %.2f s of the %s demo in %ld frames\n", Time::time(), options.demo.c_str(), frames);
    return 0;
}

int RunHeadless(const Options& options) {
    // Nobody watches: skip what is only seen, which leaves the money as it would be in the window.
    Visuals::set_shown(false);
    std::string error;
    const long frames = RunLimits::FramesFor(options.seconds, Engine::kFixedStep, error).value_or(0);
    if (!options.demo.empty()) return RunDemoHeadless(options, frames);
    LoadFirstScene();
    const long framesPerReport = std::lround(kReportEvery / Engine::kFixedStep);
    for (long frame = 1; frame <= frames; ++frame) {
        Engine::Step(Engine::kFixedStep);
        if (frame % framesPerReport == 0) ReportProgress();
    }
    const CurrencyMgr& currency = CurrencyMgr::Instance();
    std::printf("railmine: ran %.2f s of game time in %ld frames; game state %s; money %s on map %d\n", Time::time(),
                frames, EnumName(GameStateMgr::Instance().curState).c_str(), DoubleToText(currency.Money()).c_str(),
                currency.Level());
    return 0;
}

int RunScript(const std::string& path, DriverWindow* window) {
    Driver driver(std::cout, window);
    if (path == "-") return driver.Run(std::cin, "<stdin>");
    // A folder opens like a file and reads as nothing at all.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::fprintf(stderr, "railmine: the script %s is a folder, not a file\n", path.c_str());
        return kUsageError;
    }
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "railmine: cannot read the script %s\n", path.c_str());
        return kUsageError;
    }
    return driver.Run(file, path);
}
// The assets of --assets, or those installed beside the executable; the
// generated sprites and sounds always come from beside it.
void UseAssets(const Options& options) {
    Resources::SetRoot(options.assets.empty() ? Resources::DefaultRoot("/proc/self/exe")
                                              : std::filesystem::path(options.assets));
    Resources::SetGeneratedRoot(Resources::DefaultGeneratedRoot("/proc/self/exe"));
}

// `batch`: --runs or --commands-only, which play the runs as processes of their own.
int Simulate(const Options& options, bool batch) {
    SimulateOptions simulation;
    const auto span = ParseSpan(options.simulate);
    const auto strategy = EnumFromName<BotStrategy>(options.strategy);
    if (!span) {
        std::fprintf(stderr,
                     "railmine: --simulate takes a span of 1 s or more, such as 3600, 90m, 12h, 7d or 2w, got '%s'\n",
                     options.simulate.c_str());
        return kUsageError;
    }
    // Held to a run's bounds, as if the whole span were played, so that no
    // span runs until it is killed.
    if (std::string error; !RunLimits::FramesFor(*span, Engine::kFixedStep, error)) {
        std::fprintf(stderr, "railmine: --simulate %s: %s\n", options.simulate.c_str(), error.c_str());
        return kUsageError;
    }
    if (!strategy) {
        std::fprintf(stderr, "railmine: --strategy takes cheapest, best-value or idle, got '%s'\n",
                     options.strategy.c_str());
        return kUsageError;
    }
    simulation.seconds = *span;
    simulation.plan = {*strategy, options.ads};
    simulation.outDir = options.out;
    simulation.from = options.from;
    simulation.fast = !options.full;
    simulation.culling = !options.noCulling;
    if (!options.seed.empty()) {
        uint64_t seed = 0;
        const char* end = options.seed.data() + options.seed.size();
        const auto [ptr, ec] = compat::FromChars(options.seed.data(), end, seed);
        if (ec != std::errc() || ptr != end) {
            std::fprintf(stderr, "railmine: --seed takes a whole number from 0 to %llu, got '%s'\n",
                         static_cast<unsigned long long>(UINT64_MAX), options.seed.c_str());
            return kUsageError;
        }
        simulation.seed = seed;
    }
    const bool variants = !options.sweep.empty() || !options.compare.empty();
    if (!options.tuning.empty()) {
        if (std::string error; !ReadTuningFile(options.tuning, simulation, error)) {
            std::fprintf(stderr, "railmine: --tuning %s\n", error.c_str());
            return kUsageError;
        }
    }
    // A batch, a sweep and a comparison play their runs alike.
    BatchOptions runs;
    runs.run = simulation;
    runs.runs = options.runs;
    runs.firstSeed = simulation.seed.value_or(1);
    runs.jobs = options.jobs;
    runs.assets = options.assets;
    runs.commandsOnly = options.commandsOnly;
    if (variants) {
        std::vector<Variant> list;
        if (!options.compare.empty()) {
            for (const std::string& file : options.compare) {
                SimulateOptions checked;
                if (std::string error; !ReadTuningFile(file, checked, error)) {
                    std::fprintf(stderr, "railmine: --compare %s\n", error.c_str());
                    return kUsageError;
                }
                list.push_back({file, list.empty() ? "a" : "b", file, {}});
            }
        } else {
            const auto equals = options.sweep.find('=');
            std::vector<std::string> values;
            if (equals != std::string::npos) {
                std::istringstream parts(options.sweep.substr(equals + 1));
                for (std::string value; std::getline(parts, value, ',');) values.push_back(value);
            }
            std::string error;
            const auto swept = SweepVariants(options.sweep.substr(0, equals), values, options.tuning, error);
            if (!swept) {
                std::fprintf(stderr, "railmine: %s\n", error.c_str());
                return kUsageError;
            }
            list = *swept;
        }
        return RunVariants(runs, list, !options.compare.empty());
    }
    if (batch) return RunBatch(runs);
    UseAssets(options);
    Log::SetPrintLevel(LogLevel::Error);
    return RunSimulation(simulation);
}
}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    InstallGameSettings();
    CLI::App app{"railmine: an idle mining game. Mine cars run round the track and excavators dig as they pass."};
    Options options;
    app.add_flag("--headless", options.headless, "Run without a window at a fixed step of 1/60 s");
    app.add_option("--seconds", options.seconds,
                   "Seconds of game time to play, in whole steps of 1/60 s (headless: default 10; in the "
                   "window, which plays them in real time while it is seen: until it is closed)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                double seconds = 0;
                const auto [end, ec] = compat::FromChars(text.data(), text.data() + text.size(), seconds);
                if (ec != std::errc() || end != text.data() + text.size()) return std::string("not a number: " + text);
                std::string error;
                RunLimits::FramesFor(seconds, Engine::kFixedStep, error);
                return error;
            },
            "SECONDS"));
    app.add_option("--screenshot", options.screenshot, "Play --seconds in the window, then write a PNG of it to FILE")
        ->type_name("FILE")
        // Empty, it would be taken for no screenshot at all.
        ->check(CLI::Validator(
            [](const std::string& file) {
                return file.empty() ? std::string("the file name is empty") : std::string();
            },
            "FILE"));
    app.add_option("--window-size", options.windowSize,
                   "The window's size in pixels, WIDTHxHEIGHT (default: the largest portrait window that fits)")
        ->type_name("WxH");
    app.add_flag("--no-vsync", options.noVsync, "Do not wait for the display between frames (for measuring)");
    app.add_option("--max-fps", options.maxFps,
                   "Draw the window at most N frames a second (default: the display's refresh rate, 60 without "
                   "vsync; 0 lifts the cap, for measuring)")
        ->type_name("N")
        ->check(CLI::Range(0, 1000));
    app.add_flag("--window", options.window, "Run the --script in a window, drawing every frame");
    app.add_option("--assets", options.assets, "Folder of the game's assets (default: the one beside the program)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--script", options.script, "Drive the headless game with the script FILE ('-' for standard input)")
        ->type_name("FILE")
        // Empty, it would be taken for no script and play the player's own save.
        ->check(CLI::Validator(
            [](const std::string& file) {
                return file.empty() ? std::string("the file name is empty") : std::string();
            },
            "FILE"));
    app.add_option("--data-dir", options.dataDir,
                   "Folder of the player's saved data (default: $XDG_DATA_HOME/railmine, else "
                   "~/.local/share/railmine; a --script run without it saves nothing)")
        ->type_name("DIR")
        // An empty name would silently mean the player's own save.
        ->check(CLI::Validator(
            [](const std::string& dir) {
                return dir.empty() ? std::string("the folder name is empty") : std::string();
            },
            "DIR"));
    const auto notEmpty = CLI::Validator(
        [](const std::string& file) { return file.empty() ? std::string("the file name is empty") : std::string(); },
        "FILE");
    auto* exportSave = app.add_option("--export-save", options.exportSave,
                                      "Write the saved game (of --data-dir, else the player's) to FILE, and play nothing")
                           ->type_name("FILE")
                           ->check(notEmpty);
    app.add_option("--import-save", options.importSave,
                   "Replace the saved game with the one exported to FILE, once it is checked (the current one is "
                   "kept as a backup), and play nothing")
        ->type_name("FILE")
        ->check(notEmpty)
        ->excludes(exportSave);
    app.add_option("--simulate", options.simulate,
                   "Play SPAN (3600, 90m, 12h, 7d, 2w) headless with a bot and write a progression report "
                   "(docs/simulate.md)")
        ->type_name("SPAN");
    app.add_option("--strategy", options.strategy, "The bot's strategy: cheapest (default), best-value or idle")
        ->type_name("NAME");
    app.add_flag("--ads", options.ads, "The bot also takes upgrades offered for rewarded advertisements");
    app.add_option("--out", options.out, "Folder for the --simulate report (default: simulate)")->type_name("DIR");
    app.add_option("--demo", options.demo,
                   "Open a demonstration scene of the framework's kits instead of the game (" + DemoNameList() +
                       "; docs/demo.md)")
        ->type_name("NAME")
        // Empty, it would be taken for no demo and play the player's own save.
        ->check(CLI::Validator(
            [](const std::string& name) {
                return name.empty() ? std::string("the demo name is empty") : std::string();
            },
            "NAME"));
    app.add_option("--from", options.from, "Start --simulate from a copy of the save in DIR (read, never written)")
        ->type_name("DIR")
        // An empty name would silently mean a first start.
        ->check(CLI::Validator(
            [](const std::string& dir) {
                return dir.empty() ? std::string("the folder name is empty") : std::string();
            },
            "DIR"));
    app.add_flag("--full", options.full,
                 "Step --simulate with whole frames between the bot's taps, not only what decides money and time");
    app.add_flag("--no-culling", options.noCulling,
                 "Step --simulate's fast frames with every car's view placed each frame, not only those near an "
                 "excavator");
    app.add_option("--seed", options.seed,
                   "Seed --simulate's random source (default: the game's own); with --runs, the first run's seed "
                   "(default 1), the next runs' the seeds after it")
        ->type_name("N");
    app.add_option("--runs", options.runs,
                   "Play N seeded --simulate runs, each a process of its own, into --out and merge them "
                   "(docs/simulate.md)")
        ->type_name("N")
        ->check(CLI::Range(1, kMaxBatchRuns));
    app.add_option("--jobs", options.jobs, "Play a batch's runs N at a time (default: one for each core)")
        ->type_name("N")
        ->check(CLI::Range(1, kMaxBatchJobs));
    app.add_flag("--commands-only", options.commandsOnly,
                 "Write a batch's runs into --out as commands.txt, one shell command a line, and play none");
    app.add_option("--merge", options.merge,
                   "Merge the --simulate runs in DIR (a run's folder, or a folder of run-*/ folders) into --out")
        ->type_name("DIR...");
    app.add_option("--tuning", options.tuning,
                   "Play --simulate with the economy's numbers FILE sets (key = value lines; docs/simulate.md)")
        ->type_name("FILE");
    app.add_option("--sweep", options.sweep,
                   "Play a --simulate batch for each value of KEY (price.egg=400,500,600) and compare the milestones")
        ->type_name("KEY=A,B,...");
    app.add_option("--compare", options.compare,
                   "Play a --simulate batch for each of two tuning files and print each milestone's change from A to B")
        ->type_name("A B")
        ->expected(2);
    app.add_flag("--tuning-keys", options.tuningKeys, "List the keys a --tuning file sets, with their ranges");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "railmine: %s\nRun 'railmine --help' for the options.\n", e.what());
        return kUsageError;
    }

    if (!options.demo.empty() && !IsDemo(options.demo)) {
        std::fprintf(stderr, "railmine: --demo takes one of %s, got '%s'\n", DemoNameList().c_str(),
                     options.demo.c_str());
        return kUsageError;
    }
    if (!options.demo.empty() && (!options.script.empty() || app.count("--simulate") > 0)) {
        std::fputs("railmine: --demo plays a demo on its own; a script opens one with its 'demo NAME' command\n",
                   stderr);
        return kUsageError;
    }
    if (!options.script.empty() && app.count("--simulate") > 0) {
        std::fputs("railmine: --simulate plays a bot of its own; a script plays without it\n", stderr);
        return kUsageError;
    }
    // Given at all, even empty, --simulate runs the balancing tool: an empty
    // span must not fall through to play the player's own save, nor may a
    // --from meant for it.
    const bool batch = app.count("--runs") > 0 || options.commandsOnly;
    if (options.tuningKeys) {
        for (const std::string& key : TuningKeys()) std::printf("%s\n", key.c_str());
        return 0;
    }
    const bool tuned = app.count("--tuning") > 0 || app.count("--sweep") > 0 || app.count("--compare") > 0;
    if (tuned && app.count("--simulate") == 0) {
        std::fputs("railmine: --tuning, --sweep and --compare go with --simulate SPAN\n", stderr);
        return kUsageError;
    }
    if (app.count("--compare") > 0 && (app.count("--sweep") > 0 || app.count("--tuning") > 0)) {
        std::fputs("railmine: --compare plays its two tuning files; drop --sweep and --tuning\n", stderr);
        return kUsageError;
    }
    if (app.count("--tuning") > 0 && options.tuning.empty()) {
        std::fputs("railmine: --tuning names a file; the name is empty\n", stderr);
        return kUsageError;
    }
    if (app.count("--merge") > 0) {
        if (app.count("--simulate") > 0 || batch || app.count("--seed") > 0) {
            std::fputs("railmine: --merge merges runs already played; drop --simulate, --runs and --seed\n", stderr);
            return kUsageError;
        }
        return MergeRuns(options.merge, options.out);
    }
    if (app.count("--simulate") == 0 && (batch || app.count("--seed") > 0 || app.count("--jobs") > 0)) {
        std::fputs("railmine: --seed, --runs, --jobs and --commands-only go with --simulate SPAN\n", stderr);
        return kUsageError;
    }
    if (!batch && app.count("--jobs") > 0 && app.count("--sweep") == 0 && app.count("--compare") == 0) {
        std::fputs("railmine: --jobs says how many of a batch's runs play at once; add --runs N\n", stderr);
        return kUsageError;
    }
    if (!options.exportSave.empty() || !options.importSave.empty()) {
        if (app.count("--simulate") > 0 || batch || !options.script.empty() || !options.demo.empty()) {
            std::fputs("railmine: --export-save and --import-save play nothing; drop --simulate, --script and --demo\n",
                       stderr);
            return kUsageError;
        }
        return TransferSave(options);
    }
    if (app.count("--simulate") > 0) return Simulate(options, batch);
    if (app.count("--from") > 0) {
        std::fputs("railmine: --from names the save --simulate starts from; add --simulate SPAN\n", stderr);
        return kUsageError;
    }
    options.secondsGiven = app.count("--seconds") > 0;
    WindowRunOptions window;
    window.vsync = !options.noVsync;
    if (options.maxFps >= 0) window.maxFps = options.maxFps;
    if (options.secondsGiven) window.seconds = options.seconds;
    window.screenshot = options.screenshot;
    window.demo = options.demo;
    // Given at all: an empty size is no size, not the default one.
    if (app.count("--window-size") > 0) {
        window.size = ParseSize(options.windowSize);
        if (!window.size) {
            std::fprintf(stderr, "railmine: --window-size takes WIDTHxHEIGHT of 1 to 16384 pixels, got '%s'\n",
                         options.windowSize.c_str());
            return kUsageError;
        }
    }
    const bool wantsWindow = options.script.empty() ? !options.headless : options.window;
    if (options.headless && (options.window || !options.screenshot.empty())) {
        std::fputs("railmine: --headless runs without a window; drop --window and --screenshot\n", stderr);
        return kUsageError;
    }
    if (!options.screenshot.empty() && !options.script.empty()) {
        std::fputs("railmine: a script takes its screenshots with the 'screenshot FILE' command\n", stderr);
        return kUsageError;
    }
    if (!options.screenshot.empty() && !options.secondsGiven) {
        std::fputs("railmine: --screenshot needs --seconds\n", stderr);
        return kUsageError;
    }
    const bool display = HasDisplay();
    if (wantsWindow && !display) {
        if (options.window || !options.screenshot.empty()) {
            std::fputs("railmine: no display (DISPLAY and WAYLAND_DISPLAY are unset) for the window\n", stderr);
            return 1;
        }
        std::puts("railmine: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless.");
    }
    UseAssets(options);
    Log::SetPrintLevel(LogLevel::Warning);
    if (!OpenPreferences(options)) return kSaveInUse;
    int status = 0;
    if (!options.script.empty()) {
        std::unique_ptr<DriverWindow> scriptWindow;
        if (options.window && !(scriptWindow = OpenDriverWindow(window))) return 1;
        status = RunScript(options.script, scriptWindow.get());
    } else {
        // A player closes an advertisement with its button; headless runs close it at its end.
        AdNetwork::Current().closeWhenDone = !(wantsWindow && display);
        status = wantsWindow && display ? RunWindow(window, started) : RunHeadless(options);
    }
    // Closing the store commits what is pending while the log can still report a failure.
    PreferenceStore::Install(nullptr);
    // The run itself went well, but the player would lose what it did.
    if (status == 0 && PreferenceStore::UnwrittenOnClose()) return kUnsaved;
    return status;
}
