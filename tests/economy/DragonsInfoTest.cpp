/*
 * Checks what a dragon costs, earns and saves on its map, through the DragonsInfo that InfoMainMgr
 * holds. A test writes a save, then starts the managers, which load level and egg from keys ending
 * in the map's number, such as DragonLv_0. It then buys, sets values or switches maps, and
 * compares getters and saved keys with fixed numbers. A switch takes two steps in order: set_Level
 * on CurrencyMgr, then the LevelInfoChange message.
 */
#include "economy/CurrencyMgr.h"
#include "economy/DragonsInfo.h"
#include "economy/InfoMainMgr.h"
#include "platform/services/Log.h"
#include "save/LocalSave.h"
#include "support/EngineFixture.h"

namespace {
class DragonsInfoTest : public EngineFixture {
protected:
    // The map has to be in the save before the managers start, as it decides which keys and prices
    // the dragon gets.
    void Start(int map = 0) {
        LocalSave::SetInt("LEVEL", map);
        CurrencyMgr::Instance().Init();
        InfoMainMgr::Instance().Init();
    }
    // Looked up on each call: some tests destroy the singletons midway, and a reference kept from
    // before would dangle.
    static DragonsInfo& Dragon() { return *InfoMainMgr::Instance().dragonsInfo; }
};

TEST_F(DragonsInfoTest, AFreshMapHasNoDragonAndPricesTheEggAndTheFirstUpgrade) {
    Start();
    EXPECT_EQ(Dragon().Level(), 0);
    EXPECT_EQ(Dragon().Num(), 0);
    EXPECT_TRUE(Dragon().isLock());
    EXPECT_FALSE(Dragon().isMax());
    EXPECT_EQ(Dragon().GetIncome(), 0);
    EXPECT_EQ(Dragon().GetFill(), 0);
    EXPECT_EQ(Dragon().GetDragonLockMoney(), 500);
    EXPECT_EQ(Dragon().GetDragonLvMoney(), 1000);
}

TEST_F(DragonsInfoTest, UpgradePricesStepOncePerFiveLevelsToTheLastDigit) {
    Start();
    // The step is 300 for the first five levels and doubles after every five: level 6 costs 1000 +
    // 5 * 300 + 600 = 3100, and level 11 costs 5500 + 1200 = 6700. Level -3 is priced as level 0.
    const struct {
        int lv;
        double price;
    } rows[] = {
        {0, 1000},   {1, 1300},   {2, 1600},   {5, 2500},    {6, 3100},     {10, 5500}, {11, 6700},
        {20, 23500}, {25, 47500}, {30, 95500}, {40, 383500}, {49, 1381900}, {-3, 1000},
    };
    for (const auto& row : rows) EXPECT_EQ(Dragon().GetDragonLvMoney(row.lv), row.price) << "level " << row.lv;
}

TEST_F(DragonsInfoTest, IncomeBonusAndLevelBarByLevel) {
    Start();
    // Rows sit at both ends of the ten-level bands, where the slope changes: 11 to 20 adds 18, 21
    // to 30 adds 90, 31 to 40 adds 450, 41 to 50 adds 900. set_Level takes 51 and -2 as they are,
    // unlike loading a save, which pulls a level into range.
    const struct {
        int level;
        float income;
        float fill;
    } rows[] = {
        {0, 0, 0},        {1, 1, 0.02f},   {10, 10, 0.2f},   {11, 12, 0.22f}, {20, 30, 0.4f},
        {21, 35, 0.42f},  {30, 125, 0.6f}, {31, 130, 0.62f}, {40, 580, 0.8f}, {41, 700, 0.82f},
        {50, 1600, 1.0f}, {51, 1, 1.02f},  {-2, -2, -0.04f},
    };
    for (const auto& row : rows) {
        Dragon().set_Level(row.level);
        EXPECT_EQ(Dragon().GetIncome(), row.income) << "level " << row.level;
        // The product is compared exactly and the table's literal within a few float steps, since
        // 11 * 0.02f and 0.22f may round to different last bits.
        EXPECT_EQ(Dragon().GetFill(), static_cast<float>(row.level) * 0.02f) << "level " << row.level;
        EXPECT_FLOAT_EQ(Dragon().GetFill(), row.fill) << "level " << row.level;
    }
}

TEST_F(DragonsInfoTest, BuyingTheEggSavesLevelAndEggOfThisMapOnly) {
    Start();
    Dragon().AddLevel();
    Dragon().set_Num(2);
    EXPECT_EQ(LocalSave::GetInt("DragonLv_0", -1), 1);
    EXPECT_EQ(LocalSave::GetInt("DragonNum_0", -1), 2);
    EXPECT_FALSE(LocalSave::HasKey("DragonLv_1"));
    EXPECT_EQ(Dragon().GetDragonLvMoney(), 1300);
    EXPECT_EQ(Dragon().GetIncome(), 1);
}

TEST_F(DragonsInfoTest, TheLevelStopsAtFiftyAndIsStillSaved) {
    Start();
    Dragon().set_Level(49);
    Dragon().AddLevel();
    EXPECT_TRUE(Dragon().isMax());
    // A 7 put in behind the model's back shows that AddLevel writes even when the level can't
    // rise: the key must be 50 again.
    LocalSave::SetInt("DragonLv_0", 7);
    Dragon().AddLevel();
    EXPECT_EQ(Dragon().Level(), 50);
    EXPECT_EQ(LocalSave::GetInt("DragonLv_0", -1), 50);
    EXPECT_EQ(Dragon().GetIncome(), 1600);
}

// A saved level of -1 stopped all income, and one of -2147483648 drained a
// million in two minutes: what no purchase gives plays as the nearest level or
// egg there is, is logged once, and is copied aside before a purchase replaces it.
TEST_F(DragonsInfoTest, ASavedLevelOrEggNoPurchaseGivesPlaysTheNearestAndIsKept) {
    const struct {
        int level, egg;
        int playedLevel, playedEgg;
        const char* error;
    } cases[] = {
        {-1, 0, 0, 0, "DragonsInfo: \"DragonLv_0\" holds -1, which is not a level from 0 to 50; playing 0"},
        {-2147483647 - 1, 1, 0, 1,
         "DragonsInfo: \"DragonLv_0\" holds -2147483648, which is not a level from 0 to 50; playing 0"},
        {2147483647, 2, 50, 2,
         "DragonsInfo: \"DragonLv_0\" holds 2147483647, which is not a level from 0 to 50; playing 50"},
        {3, 3, 3, 2, "DragonsInfo: \"DragonNum_0\" holds 3, which is not an egg from 0 to 2; playing 2"},
        {3, -5, 3, 0, "DragonsInfo: \"DragonNum_0\" holds -5, which is not an egg from 0 to 2; playing 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // The old models go before the store is replaced, so Start reads this case's two values
        // afresh. Just one of the pair is out of range, hence exactly one error.
        ISingleton::DestroyAll();
        PreferenceStore::Install(std::make_unique<MemoryPreferenceStore>());
        LocalSave::SetInt("DragonLv_0", c.level);
        LocalSave::SetInt("DragonNum_0", c.egg);
        LogCapture log;
        Start();
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error});
        EXPECT_EQ(Dragon().Level(), c.playedLevel);
        EXPECT_EQ(Dragon().Num(), c.playedEgg);
        EXPECT_GE(Dragon().GetIncome(), 0);
        EXPECT_GT(Dragon().GetDragonLvMoney(), 0);
        EXPECT_EQ(LocalSave::GetInt("DragonLv_0", 0), c.level);
        EXPECT_EQ(LocalSave::GetInt("DragonNum_0", 0), c.egg);
    }
    // Told once: a switch to another map and back reads it again, silently.
    LogCapture again;
    for (int map : {1, 0}) {
        CurrencyMgr::Instance().set_Level(map);
        Send::SendMsg(SendType::LevelInfoChange);
    }
    EXPECT_EQ(Dragon().Num(), 0);
    EXPECT_TRUE(again.Texts(LogLevel::Error).empty());
    // The purchase that writes over the last one keeps what was there.
    Dragon().set_Num(1);
    // The copy's key has a suffix the test doesn't fix, so it is found by its prefix and by the -5
    // it holds.
    bool copied = false;
    for (const std::string& key : PreferenceStore::Current().Keys())
        copied = copied || (key.starts_with("DragonNum_0.unreadable-") && LocalSave::GetInt(key, 0) == -5);
    EXPECT_TRUE(copied);
}

TEST_F(DragonsInfoTest, PricesOnTheOtherMapsCarryTheMapMultiplier) {
    const struct {
        int map;
        double egg, first, second;
    } rows[] = {
        {1, 25000000, 50000000, 65000000},
        {2, 1250000000000, 2500000000000, 3250000000000},
    };
    // Map 1 multiplies map 0's prices by 50000 (500 becomes 25000000) and map 2 by 2500000000.
    for (const auto& row : rows) {
        Start(row.map);
        EXPECT_EQ(Dragon().GetDragonLockMoney(), row.egg) << "map " << row.map;
        EXPECT_EQ(Dragon().GetDragonLvMoney(0), row.first) << "map " << row.map;
        EXPECT_EQ(Dragon().GetDragonLvMoney(1), row.second) << "map " << row.map;
        ISingleton::DestroyAll();
    }
}

TEST_F(DragonsInfoTest, EachMapKeepsItsOwnDragonAcrossASwitch) {
    LocalSave::SetInt("DragonLv_0", 12);
    LocalSave::SetInt("DragonNum_0", 1);
    Start();
    const auto switchTo = [](int map) {
        CurrencyMgr::Instance().set_Level(map);
        Send::SendMsg(SendType::LevelInfoChange);
    };
    switchTo(1);
    EXPECT_EQ(Dragon().Level(), 0);
    EXPECT_EQ(Dragon().Num(), 0);
    EXPECT_EQ(Dragon().LEVEL, "DragonLv_1");
    Dragon().AddLevel();
    // Map 1's dragon now has level 1; going back must load 12 from DragonLv_0 and leave DragonLv_1
    // alone.
    switchTo(0);
    EXPECT_EQ(Dragon().Level(), 12);
    EXPECT_EQ(Dragon().Num(), 1);
    EXPECT_EQ(LocalSave::GetInt("DragonLv_1", -1), 1);
}
}  // namespace
