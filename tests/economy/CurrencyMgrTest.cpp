/*
 * Checks the player's balance and current map: how they load, change, are announced on the bus and
 * reach the store. The currency manager keeps both in memory, and a change of money is saved as
 * text under its own key. A map can be set at once, or through a delayed switch that runs as a
 * routine and needs frames to finish. Tests of real persistence swap the fixture's store for an
 * SQLite one in a temporary directory.
 */
#include <functional>

#include "core/CoDelegator.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "game/Launch.h"
#include "platform/persist/SqlitePreferenceStore.h"
#include "platform/services/DeviceClock.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"
#include "support/RunRailmine.h"

namespace {
// Records the order of the bus messages and what Level read at each.
struct Recorder : BusRecorder {
    std::vector<std::string> seen;
    Recorder()
        : BusRecorder({SendType::MoneyChange, SendType::LevelInfoChangeBefore, SendType::LevelInfoChange,
                       SendType::LevelViewChange}) {
        // Each entry reads name@level/stored level, with -1 for a level not yet stored. Both are
        // sampled while the message is delivered, so an entry such as LevelInfoChange@1/1 proves
        // that the save came before the message.
        onMessage = [this](SendType type, const Args&) {
            seen.push_back(std::string(EnumName(type)) + "@" + std::to_string(CurrencyMgr::Instance().Level()) + "/" +
                           std::to_string(PreferenceStore::Current().GetInt("LEVEL", -1)));
        };
    }
};

class CurrencyMgrTest : public EngineFixture {
protected:
    CurrencyMgr& Mgr() { return CurrencyMgr::Instance(); }
    // The default text tells a missing key apart from a stored empty string.
    std::string SavedMoney() { return PreferenceStore::Current().GetString("MONEY", "(absent)"); }
};

TEST_F(CurrencyMgrTest, AFirstStartHasSixtyFiveOnMapZeroAndWritesNothing) {
    Mgr().Init();
    EXPECT_EQ(Mgr().Money(), 65);
    EXPECT_EQ(Mgr().Level(), 0);
    EXPECT_EQ(Mgr().DoubleGold, 1.0);
    EXPECT_FALSE(PreferenceStore::Current().HasKey("MONEY"));
}

TEST_F(CurrencyMgrTest, GainsAreDoubledByTheBoostSpendsNeverAndEachSavesAndSends) {
    Mgr().Init();
    Recorder bus;
    const struct {
        double doubleGold, num, money;
        const char* saved;
    } steps[] = {
        {1, 35, 100, "100"}, {2, 100, 300, "300"},        {2, -50, 250, "250"},
        {2, 0, 250, "250"},  {1, 0.25, 250.25, "250.25"}, {1, -300, -49.75, "-49.75"},
    };
    // The balance carries over from step to step, starting at 65: 65 + 35 = 100, then 100 + 2 *
    // 100 = 300, then 300 - 50 = 250. The last spend takes it below zero, which is allowed.
    for (const auto& s : steps) {
        Mgr().DoubleGold = s.doubleGold;
        Mgr().AddMoney(s.num);
        EXPECT_EQ(Mgr().Money(), s.money) << s.num;
        EXPECT_EQ(SavedMoney(), s.saved) << s.num;
    }
    EXPECT_EQ(bus.seen.size(), std::size(steps)) << "every call sends MoneyChange, a zero gain too";
}

TEST_F(CurrencyMgrTest, DoubleMoneyLiftsSmallAmountsToFifty) {
    Mgr().Init();
    Recorder bus;
    // An amount below 50 becomes 50 instead of being doubled, so 30 gives 50 and not 60; from 50
    // upwards it doubles.
    const struct { double before, after; } cases[] = {{30, 50}, {80, 160}, {50, 100}, {-10, 50}};
    for (const auto& c : cases) {
        Mgr().set_Money(c.before);
        Mgr().DoubleMoney();
        EXPECT_EQ(Mgr().Money(), c.after) << c.before;
    }
    // One message per case, although each case also calls set_Money: setting the balance directly
    // sends none.
    EXPECT_EQ(bus.seen.size(), std::size(cases));
}

TEST_F(CurrencyMgrTest, TheMapMultiplierIsFiftyThousandToTheMap) {
    const double expected[] = {1, 50000, 2500000000.0};
    for (int map = 0; map < CurrencyMgr::kMapCount; ++map) {
        Mgr().set_Level(map);
        EXPECT_EQ(Mgr().MapMultiplier(), expected[map]) << map;
    }
}

TEST_F(CurrencyMgrTest, SwitchingMapsWaitsASecondThenSavesBetweenTheThreeMessages) {
    Mgr().Init();
    Recorder bus;
    Mgr().SetLevel(1);
    // The delay is 60 frames, so one frame before its end nothing may have happened yet.
    Frames(59);
    EXPECT_TRUE(bus.seen.empty());
    EXPECT_EQ(Mgr().Level(), 0) << "the old map holds during the covered second";
    Frames(1);
    EXPECT_EQ(bus.seen,
              (std::vector<std::string>{"LevelInfoChangeBefore@0/-1", "LevelInfoChange@1/1", "LevelViewChange@1/1"}));
    // The routine must have ended by itself, leaving nothing that could fire again.
    EXPECT_EQ(RoutineRunner::Current().runningCount(), 0u);
}

TEST_F(CurrencyMgrTest, SwitchingToTheCurrentMapDoesNothing) {
    Mgr().Init();
    Recorder bus;
    Mgr().SetLevel(0);
    Frames(120);
    // The wait is twice the switching delay, so a switch that was merely late would show up.
    EXPECT_TRUE(bus.seen.empty());
    EXPECT_EQ(RoutineRunner::Current().runningCount(), 0u);
    EXPECT_FALSE(PreferenceStore::Current().HasKey("LEVEL"));
}

TEST_F(CurrencyMgrTest, BadSavedValuesLoadAsDocumentedAndStayStored) {
    const struct {
        const char* money;
        int level;
        double loaded;
        int map;
        size_t errors;
    } cases[] = {
        {"abc", 0, 0, 0, 1}, {"", 1, 0, 1, 1}, {"1e999", 2, 0, 2, 1}, {"12.5", 3, 12.5, 0, 1}, {"7", -1, 7, 0, 1},
        // A debt no spend leaves plays as none.
        {"-30063771058", 0, 0, 0, 1}, {"-1e-300", 1, 0, 1, 1}, {"-0", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        PreferenceStore::Current().SetString("MONEY", c.money);
        PreferenceStore::Current().SetInt("LEVEL", c.level);
        LogCapture log;
        // Initialising again reloads from the store, so one manager can serve all cases.
        Mgr().Init();
        EXPECT_EQ(Mgr().Money(), c.loaded) << c.money;
        // Maps run from 0 to 2, so a stored 3 or -1 plays as map 0 and accounts for the error in
        // those two cases.
        EXPECT_EQ(Mgr().Level(), c.map) << c.level;
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), c.errors) << c.money << " " << c.level;
        // Bad values are replaced in memory only; the store keeps what it held.
        EXPECT_EQ(SavedMoney(), c.money);
        EXPECT_EQ(PreferenceStore::Current().GetInt("LEVEL"), c.level);
    }
}

TEST_F(CurrencyMgrTest, StartupLoadsMoneyAndMap) {
    PreferenceStore::Current().SetString("MONEY", "1234.5");
    PreferenceStore::Current().SetInt("LEVEL", 2);
    // Goes through the game's own startup instead of calling Init, which shows that startup loads
    // both values.
    LoadFirstScene();
    Frames(1);
    EXPECT_EQ(Mgr().Money(), 1234.5);
    EXPECT_EQ(Mgr().Level(), 2);
}

TEST_F(CurrencyMgrTest, MoneyAndMapSurviveARestart) {
    TempDir dir;
    PreferenceStore::Install(std::make_unique<SqlitePreferenceStore>(dir.path()));
    Mgr().Init();
    // Neither amount is exact in binary, so the exact comparison after the restart fails if saving
    // as text loses a digit.
    Mgr().AddMoney(0.1);
    Mgr().AddMoney(1234567.891);
    Mgr().SetLevel(2);
    // The switch must finish before the restart, or map 2 would not have been stored.
    Frames(60);
    const double money = Mgr().Money();

    ISingleton::DestroyAll();
    PreferenceStore::Install(nullptr);  // the first run ends
    PreferenceStore::Install(std::make_unique<SqlitePreferenceStore>(dir.path()));
    Mgr().Init();
    EXPECT_EQ(Mgr().Money(), money);
    EXPECT_EQ(Mgr().Level(), 2);
}

// Idle gains wait for the store's second; a spend and a map switch are on
// disk when their frame ends. The device clock stands still throughout.
TEST_F(CurrencyMgrTest, ASpendAndAMapSwitchAreOnDiskWhenTheirFrameEnds) {
    TempDir dir;
    // This clock is never advanced, so the store's second cannot pass during the test.
    DeviceClock::Install(std::make_unique<ManualDeviceClock>(DeviceClock::TimePoint{}));
    PreferenceStore::Install(std::make_unique<SqlitePreferenceStore>(dir.path()));
    Mgr().Init();
    const struct {
        const char* what;
        std::function<void()> act;
        const char* moneyOnDisk;
        int levelOnDisk;
    } steps[] = {
        {"the first gain", [&] { Mgr().AddMoney(10); }, "75", -1},
        {"a gain within the second", [&] { Mgr().AddMoney(5); }, "75", -1},
        {"a spend", [&] { Mgr().AddMoney(-20); }, "60", -1},
        {"a gain", [&] { Mgr().AddMoney(1); }, "60", -1},
        {"the map switch", [&] { Mgr().set_Level(1); }, "61", 1},
    };
    // From 65, the first gain reaches the disk as 75 and the next stays pending at 80. The spend
    // writes 60, and the map switch carries the pending 61 along with the new level.
    for (const auto& step : steps) {
        step.act();
        Frames(1);
        // A second store on the same directory reads the files, not what the installed store holds
        // in memory.
        SqlitePreferenceStore disk(dir.path());
        EXPECT_EQ(disk.GetString("MONEY"), step.moneyOnDisk) << step.what;
        EXPECT_EQ(disk.GetInt("LEVEL", -1), step.levelOnDisk) << step.what;
    }
    // Uninstalled before dir goes out of scope, so the store is gone when its directory is.
    PreferenceStore::Install(nullptr);
    DeviceClock::Install(nullptr);
}
}  // namespace
