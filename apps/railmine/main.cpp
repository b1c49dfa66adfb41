// railmine: the idle mining game. Until the window front-end exists, every
// run is headless: the game boots and runs at a fixed step of 1/60 s, for a
// number of seconds or as a driver script tells it.

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "Driver.h"
#include "StateDump.h"

#include "core/GameState.h"
#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "game/Launch.h"
#include "minecars/MinecarMgr.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/Time.h"
#include "save/LocalSave.h"

namespace {
constexpr int kUsageError = 2;

struct Options {
    bool headless = false;
    double seconds = 10;
    std::string assets;
    std::string script;
    std::string dataDir;
};

// The player's saved values and the event log, opened before the game boots. A scripted run
// starts from an empty store of its own unless it is given a folder, so that
// it repeats exactly and never touches the player's save.
void OpenPreferences(const Options& options) {
    if (options.dataDir.empty() && !options.script.empty()) return;
    const auto directory = options.dataDir.empty() ? SqlitePreferenceStore::DefaultDirectory()
                                                   : std::optional<std::filesystem::path>(options.dataDir);
    if (!directory) {
        Log::Error("Preferences: neither XDG_DATA_HOME nor HOME is set and no --data-dir was given; "
                   "this run's changes are kept in memory only");
        return;
    }
    PreferenceStore::Install(std::make_unique<SqlitePreferenceStore>(*directory));
    Analytics::OpenLog(*directory);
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

int RunHeadless(const Options& options) {
    LoadFirstScene();
    const long frames = std::lround(options.seconds / Engine::kFixedStep);
    const long framesPerReport = std::lround(kReportEvery / Engine::kFixedStep);
    for (long frame = 1; frame <= frames; ++frame) {
        Engine::Step(Engine::kFixedStep);
        if (frame % framesPerReport == 0) ReportProgress();
    }
    const CurrencyMgr& currency = CurrencyMgr::Instance();
    std::printf("railmine: ran %.2f s of game time in %ld frames; game state %s; money %s on map %d\n", Time::time(),
                frames, GameStateName(GameStateMgr::Instance().curState).c_str(),
                DoubleToText(currency.Money()).c_str(), currency.Level());
    return 0;
}

int RunScript(const std::string& path) {
    Driver driver(std::cout);
    if (path == "-") return driver.Run(std::cin, "<stdin>");
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "railmine: cannot read the script %s\n", path.c_str());
        return kUsageError;
    }
    return driver.Run(file, path);
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"railmine: an idle mining game. Mine cars run round the track and excavators dig as they pass."};
    Options options;
    app.add_flag("--headless", options.headless, "Run without a window at a fixed step of 1/60 s");
    app.add_option("--seconds", options.seconds, "Seconds of game time to run headless (default 10)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--assets", options.assets, "Folder of the game's assets (default: the one beside the program)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--script", options.script, "Drive the headless game with the script FILE ('-' for standard input)")
        ->type_name("FILE");
    app.add_option("--data-dir", options.dataDir,
                   "Folder of the player's saved data (default: $XDG_DATA_HOME/railmine, else "
                   "~/.local/share/railmine; a --script run without it saves nothing)")
        ->type_name("DIR");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "railmine: %s\nRun 'railmine --help' for the options.\n", e.what());
        return kUsageError;
    }

    if (!options.headless && options.script.empty())
        std::puts("railmine: no window front-end in this build yet; running headless.");
    Resources::SetRoot(options.assets.empty() ? Resources::DefaultRoot("/proc/self/exe")
                                               : std::filesystem::path(options.assets));
    Resources::SetGeneratedRoot(Resources::DefaultGeneratedRoot("/proc/self/exe"));
    Log::SetPrintLevel(LogLevel::Warning);
    OpenPreferences(options);
    const int status = options.script.empty() ? RunHeadless(options) : RunScript(options.script);
    // Closing the store commits what is pending while the log can still report a failure.
    PreferenceStore::Install(nullptr);
    return status;
}
