// The game killed (SIGKILL) at random moments of a scripted session that makes
// every kind of change the save holds: each purchase (a car, a merge, an
// excavator, the railway, the dragon's upgrade, an egg, a map), each reward (the
// dragon's gold, an offer's coins, the offline pay) and a map switch there and
// back. After each kill the database must be whole, the game must start on it,
// and what it holds must be a state the player had, no older than the last one
// the store promised to have written: nothing bought or rewarded is lost.
//
// The count of kills is small by default, from a fixed seed;
// RAILMINE_KILLS=N runs N of them and RAILMINE_KILL_SEED=S another series
// (docs/save.md). No check is timed: the kill lands after a chosen number of
// the session's printed lines, a random few microseconds later.

#include <gmock/gmock.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/RunRailmine.h"
#include "support/RunningGame.h"

namespace {
using nlohmann::json;

struct Step {
    const char* lines;
    // The step ends on the frame of a purchase or a reward, whose end the store commits
    // everything at: what the step's checkpoint shows is on disk.
    bool commits;
};

// A rich save, so that everything is affordable; a dragon hatched on map 0 to fly with gold.
// Interstitials are off: the card would cover the buttons at moments the script cannot see.
const Step kSession[] = {
    {"set-int TutorialID 4\nset-string MONEY 500000000000\n"
     "set-string MinecarInfo_0_mineCarIndex {\"target\":[0,0,0,0,1,1,2]}\nset-int CONTENTLEVEL_MineCar_0 6\n"
     "set-int REMOVE_NO_KEY 1\nset-int DragonLv_0 12\nset-int DragonNum_0 1\nseed 2\nboot\nrun 6",
     false},
    {"buy MineCar", true},
    {"run 2\nbuy MergeCar", true},
    {"run 4\nbuy AddRoute", true},
    {"run 2\nbuy Railway", true},
    {"run 1\ntap RateWindow:bg/Btn_yes\nrun 1", false},
    {"tap MainWindow:bg/Btn_dragons\nrun 1.5\ntap DragonsWindow:bg/Dragonslider/btn", true},
    {"run 4\ntap MainWindow:bg/btn_Gem\nrun 1.5", false},
    {"run 6.8\ntap-node Dragon:Dragon/Dragon", true},
    {"run 32\ntap MainWindow:bg/FlyReward/Button\nframes 30", false},
    {"tap IncomeWindow:bg/Btn_vedio\nrun 0.5\nad complete\nrun 1", false},
    {"focus lost\nshift-clock 3600\nfocus gained\nrun 2", false},
    {"tap OfflineWindow:bg/Btn_get", true},
    {"run 2\ntap MainWindow:bg/Buttn_map\nrun 1\ntap MapWindow:bg/box_bg/Map1/Btn", true},
    {"tap MapWindow:bg/box_bg/Map1/Btn", false},
    {"run 3\ntap MapWindow:bg/btnClose\nrun 1", false},
    {"tap MainWindow:bg/Btn_dragons\nrun 1.5\ntap Buy:BuyEgg0/Canvas/Upgrade", true},
    {"run 2\ntap MainWindow:bg/btn_Gem\nrun 1.5\nbuy MineCar", true},
    {"run 2\ntap MainWindow:bg/Buttn_map\nrun 1\ntap MapWindow:bg/box_bg/Map0/Btn", false},
    {"run 3\ntap MapWindow:bg/btnClose\nrun 1", false},
};
constexpr size_t kSteps = std::size(kSession);
// Each step's checkpoint is two lines: the saved values, then the dump.
constexpr size_t kLinesPerStep = 2;
// The store commits at the end of a frame once a second of the device clock has passed since the
// last commit: at one frame a 1/60 s, a change is on disk by the 61st frame after it.
constexpr long kCommitFrames = 61;

using Saved = std::map<std::string, json>;

struct Checkpoint {
    Saved saved;
    json dump;
};

std::string Script() {
    std::string script;
    for (const Step& step : kSession) script += std::string(step.lines) + "\nsaved\ndump\n";
    return script + "quit\n";
}

Saved SavedOf(const json& line) {
    Saved saved;
    for (json entry : line.at("saved")) {
        const std::string key = entry.at("key");
        entry.erase("key");
        saved[key] = entry;
    }
    return saved;
}

// The values that change only by a purchase, a merge or a map switch. Money changes with every
// dig; the stamps and counters with the clock and the advertisements.
bool Discrete(const std::string& key) {
    return key.starts_with("CONTENTLEVEL_") || key.starts_with("DragonLv_") || key.starts_with("DragonNum_") ||
           key.starts_with("LOCK") || key == "LEVEL" || key == "MAPNUM" ||
           (key.starts_with("MinecarInfo_") && key.ends_with("_mineCarIndex") && key.find('.') == std::string::npos);
}

// What the player's purchases cost, read from the dumps of the reference session: the price of
// each track's next level on each map, the dragon's egg and upgrades, the maps.
struct Prices {
    std::map<std::tuple<int, std::string, int>, double> tracks;
    std::map<std::pair<int, int>, double> dragon;  // (map, level): the upgrade from that level
    std::map<int, double> eggs, maps;

    void Learn(const json& dump) {
        const int map = dump.at("map");
        for (const auto& [track, state] : dump.at("tracks").items())
            tracks[{map, track, state.at("level").get<int>()}] = state.at("price");
        const json& dragon = dump.at("dragon");
        eggs[map] = dragon.at("eggPrice");
        if (!dragon.at("nextPrice").is_null()) this->dragon[{map, dragon.at("level").get<int>()}] = dragon.at("nextPrice");
        const json& prices = dump.at("maps").at("prices");
        for (size_t i = 0; i < prices.size(); ++i) maps[static_cast<int>(i)] = prices[i];
    }

    static int Int(const Saved& saved, const std::string& key, int absent) {
        const auto found = saved.find(key);
        return found == saved.end() || !found->second.contains("int") ? absent : found->second.at("int").get<int>();
    }

    // The money plus what the owned levels, dragons and maps cost: levels held before the session
    // started count alike in every state, so only what the session bought moves it.
    double Worth(const Saved& saved) const {
        const auto money = saved.find("MONEY");
        double worth = money == saved.end() ? 65 : std::stod(money->second.at("string").get<std::string>());
        for (const auto& [key, price] : tracks)
            if (std::get<2>(key) < Int(saved, "CONTENTLEVEL_" + std::get<1>(key) + "_" + std::to_string(std::get<0>(key)), 0))
                worth += price;
        for (const auto& [key, price] : dragon)
            if (key.second < Int(saved, "DragonLv_" + std::to_string(key.first), 0)) worth += price;
        for (const auto& [map, price] : eggs)
            if (Int(saved, "DragonLv_" + std::to_string(map), 0) > 0) worth += price;
        for (const auto& [map, price] : maps)
            if (map > 0 && Int(saved, "LOCK" + std::to_string(map), 1) == 0) worth += price;
        return worth;
    }
};

// A state whose discrete values are each those of checkpoint `j` or of the next one: the disk
// holds the state of a checkpoint or of a frame between it and the next. -1 is the state
// before anything was written.
bool Between(const Saved& disk, const std::vector<Checkpoint>& ref, int j) {
    static const Saved kNothing;
    const Saved& from = j < 0 ? kNothing : ref[static_cast<size_t>(j)].saved;
    const Saved& to = ref[std::min(static_cast<size_t>(j + 1), ref.size() - 1)].saved;
    std::set<std::string> keys;
    for (const Saved* s : {&disk, &from, &to})
        for (const auto& [key, value] : *s)
            if (Discrete(key)) keys.insert(key);
    const auto value = [](const Saved& s, const std::string& key) {
        const auto found = s.find(key);
        return found == s.end() ? json() : found->second;
    };
    for (const std::string& key : keys) {
        const json held = value(disk, key);
        if (held != value(from, key) && held != value(to, key)) return false;
    }
    return true;
}

std::optional<std::vector<Checkpoint>> Checkpoints(const std::vector<std::string>& lines, size_t steps) {
    std::vector<Checkpoint> checkpoints;
    for (size_t i = 0; i + 1 < lines.size() && checkpoints.size() < steps; i += kLinesPerStep) {
        const json saved = json::parse(lines[i], nullptr, false), dump = json::parse(lines[i + 1], nullptr, false);
        if (saved.is_discarded() || dump.is_discarded() || !saved.contains("saved")) return std::nullopt;
        checkpoints.push_back({SavedOf(saved), dump});
    }
    return checkpoints;
}

// The whole database as SQLite reads it, after its own integrity check.
struct DiskCheck {
    std::string integrity;
    size_t rows = 0;
};

DiskCheck CheckDatabase(const std::filesystem::path& file) {
    DiskCheck check;
    if (!std::filesystem::exists(file)) return {"ok", 0};
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        check.integrity = sqlite3_errmsg(db);
        sqlite3_close(db);
        return check;
    }
    const auto each = [](void* into, int, char** values, char**) {
        *static_cast<std::string*>(into) += values[0] ? values[0] : "";
        return 0;
    };
    char* error = nullptr;
    if (sqlite3_exec(db, "PRAGMA integrity_check", each, &check.integrity, &error) != SQLITE_OK) {
        check.integrity = error ? error : "failed";
        sqlite3_free(error);
    }
    std::string count;
    // A file killed before its first commit may hold no table yet.
    if (sqlite3_exec(db, "SELECT count(*) FROM prefs", each, &count, nullptr) == SQLITE_OK) check.rows = std::stoul(count);
    sqlite3_close(db);
    return check;
}

size_t FromEnvironment(const char* name, size_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::stoul(text) : fallback;
}

TEST(KilledGame, EveryKillLeavesAWholeSaveWithNothingBoughtOrRewardedLost) {
    const size_t kills = FromEnvironment("RAILMINE_KILLS", 30);
    std::mt19937 random(static_cast<uint32_t>(FromEnvironment("RAILMINE_KILL_SEED", 20270103)));
    const std::string script = Script();

    TempDir scriptFolder;
    const std::string scriptFile = scriptFolder.path() + "/session.txt";
    std::ofstream(scriptFile) << script;

    // The session played whole: what every killed run would have printed.
    TempDir whole;
    const RunResult reference = RunRailmine("--script " + scriptFile + " --data-dir " + whole.path());
    ASSERT_EQ(reference.status, 0) << reference.err;
    const auto referenceLines = [&] {
        std::vector<std::string> lines;
        std::istringstream in(reference.out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }();
    const auto ref = Checkpoints(referenceLines, kSteps);
    ASSERT_TRUE(ref && ref->size() == kSteps) << reference.out.substr(0, 2000);
    Prices prices;
    for (const Checkpoint& c : *ref) prices.Learn(c.dump);
    // Every kind of change happened (a step that silently did nothing would test nothing).
    for (size_t i = 1; i < kSteps; ++i) {
        if (kSession[i].commits) {
            EXPECT_FALSE(Between((*ref)[i].saved, *ref, static_cast<int>(i) - 2) && (*ref)[i].saved == (*ref)[i - 1].saved)
                << "step " << i << " (" << kSession[i].lines << ") changed nothing";
        }
    }

    std::uniform_int_distribution<size_t> lineAt(0, referenceLines.size());
    std::uniform_int_distribution<int> microseconds(0, 3000);
    size_t killedMidway = 0;
    for (size_t kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        TempDir data;
        const size_t after = lineAt(random);
        const int delay = microseconds(random);
        RunningGame game({"--script", scriptFile, "--data-dir", data.path()});
        game.WaitForLines(after);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        game.Kill(SIGKILL);
        if (game.Wait() == -1) ++killedMidway;

        // What it printed is the reference's beginning: the state it reached before the kill.
        const std::vector<std::string> printed = game.Lines();
        ASSERT_LE(printed.size(), referenceLines.size());
        for (size_t i = 0; i < printed.size(); ++i) ASSERT_EQ(printed[i], referenceLines[i]) << "line " << i;
        const int reached = static_cast<int>(printed.size() / kLinesPerStep) - 1;
        // The last checkpoint the store had promised to write: its step committed, or a later
        // checkpoint came a second of frames after it.
        int promised = -1;
        for (int i = 0; i <= reached; ++i) {
            const long frame = (*ref)[static_cast<size_t>(i)].dump.at("frame");
            const long last = (*ref)[static_cast<size_t>(reached)].dump.at("frame");
            if (kSession[i].commits || last >= frame + kCommitFrames) promised = i;
        }

        const DiskCheck disk = CheckDatabase(data.path() + "/prefs.db");
        ASSERT_EQ(disk.integrity, "ok");
        // The game starts on what the kill left, as the next start of the player would: no lock
        // is left behind, nothing is set aside as broken.
        const RunResult restart = RunRailmine("--script - --data-dir " + data.path(), "saved\nboot\nframes 2\n");
        ASSERT_EQ(restart.status, 0) << restart.err;
        EXPECT_THAT(restart.err, ::testing::Not(::testing::HasSubstr("Preferences:")));
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
        const Saved held = SavedOf(json::parse(restart.out.substr(0, restart.out.find('\n'))));
        EXPECT_EQ(held.size(), disk.rows);

        int state = -2;
        for (int j = reached; j >= promised && state == -2; --j)
            if (Between(held, *ref, j)) state = j;
        ASSERT_NE(state, -2) << "the disk holds no state between checkpoints " << promised << " and " << reached + 1
                             << ": " << json(held).dump().substr(0, 1500);
        if (promised >= 0) {
            const double before = prices.Worth((*ref)[static_cast<size_t>(promised)].saved);
            EXPECT_GE(prices.Worth(held), before) << "money and purchases on disk are worth less than at checkpoint "
                                                  << promised << ", which the store had written";
        }
    }
    // Most kills land in play rather than after the end; the count is only reported.
    std::printf("%zu of %zu kills landed while the session ran\n", killedMidway, kills);
}
}  // namespace
