/*
 * Follows the reference tables from text to typed rows. RefDataMgr fetches a table's text,
 * D2TableMgr splits it into string cells, and LoadByTable turns each row into a struct filed in a
 * map under its converted key. Some tests go through the real loader and the test data folder,
 * others hand a short text straight to LoadByTable with a map of their own. The cacheMaps are
 * static and outlive a test, so the fixture empties them before and after.
 */
#include <limits>

#include "core/GameState.h"
#include "game/Launch.h"
#include "managers/ShopMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefShop.h"
#include "refdata/RefSign.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"
#include "support/EngineFixture.h"

namespace {
class RefDataMgrTest : public EngineFixture {
protected:
    // The base fixture comes up first and goes down last, so the tables and the asset root are
    // handled while it is in place.
    void SetUp() override {
        EngineFixture::SetUp();
        Resources::SetRoot(std::string(RAILMINE_TEST_DATA) + "/assets");
        ClearTables();
    }
    void TearDown() override {
        ClearTables();
        Resources::SetRoot({});
        EngineFixture::TearDown();
    }
    // Rows left by one test would make another's counts and emptiness checks pass or fail for the
    // wrong reason.
    static void ClearTables() {
        RefUnits::cacheMap.clear();
        RefShop::cacheMap.clear();
        RefTask::cacheMap.clear();
    }
};

TEST_F(RefDataMgrTest, InitBasicLoadsShopThenUnitsSynchronously) {
    LogCapture log;
    RefDataMgr::Instance().InitBasic();
    // Nothing is pending straight after the call, with no frame run in between, which is what
    // makes the load synchronous.
    EXPECT_EQ(RefDataMgr::Instance().pendingLoads, 0);
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{
                                             "LoadTable:<shop> start ...",
                                             "LoadTable:<shop> end !!! cnt:3",
                                             "LoadTable:<units> start ...",
                                             "LoadTable:<units> end !!! cnt:3",
                                         }));

    // Windows line ends and padded cells: the suffixes come out clean.
    ASSERT_EQ(RefUnits::cacheMap.size(), 3u);
    EXPECT_EQ(RefUnits::cacheMap.at(0).Part, "K");
    EXPECT_EQ(RefUnits::cacheMap.at(1).Part, "M");
    EXPECT_EQ(RefUnits::cacheMap.at(2).Part, "B");
    EXPECT_EQ(RefUnits::cacheMap.at(2).line, 5);

    const RefShop& gold = RefShop::cacheMap.at(2);
    EXPECT_EQ(gold.UnLockType, UnLockType::Gold);
    EXPECT_EQ(gold.Param, 500);
    EXPECT_EQ(gold.Desc, "gold hat");
    // A short row: the missing cell reads as empty, silently.
    EXPECT_EQ(RefShop::cacheMap.at(4).UnLockType, UnLockType::Task);
    EXPECT_EQ(RefShop::cacheMap.at(4).Desc, "");
    // A cell naming no unlock type drops its row only.
    EXPECT_FALSE(RefShop::cacheMap.contains(3));
    // The bad cell is reported first, then the row it cost, with its table and line.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"\"Diamond\" names no member of the enumeration of column UnLockType",
                                        "shop表第5行解析错误 字段填写错误或是枚举不存在或是存在空行"}));
    // This is shared between all row types, so it must be empty again after a load, even one in
    // which a row failed.
    EXPECT_TRUE(RefBase::lineValue.empty());
}

TEST_F(RefDataMgrTest, StartupLoadsTheTablesBeforeTheShopReadsThem) {
    LoadFirstScene();
    Frames(1);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(RefUnits::cacheMap.size(), 3u);
    // The shop has its three items only if its table was filled before it was read; in the other
    // order it would have come up empty.
    EXPECT_EQ(ShopMgr::Instance().items.size(), 3u);
}

TEST_F(RefDataMgrTest, AMissingTableIsLoggedAndStaysEmpty) {
    LogCapture log;
    RefDataMgr::Instance().LoadGeneric(RefTask::cacheMap);
    // A failed load is counted off like a good one, and the end line is still logged, with a count
    // of 0.
    EXPECT_EQ(RefDataMgr::Instance().pendingLoads, 0);
    EXPECT_TRUE(RefTask::cacheMap.empty());
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Failed Load_RefData from refdata/task"});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadTable:<task> end !!! cnt:0"));
}

TEST_F(RefDataMgrTest, KeysParseLenientlyAndTheLaterRowWins) {
    const ParsedTable rows = D2TableMgr::LoadTableByText(
        "task", "x\nTaskId\tTaskType\tCondition\nx\tBestScore\t10\n0\tNone\t20\n+7\t\t-3\n99999999999\tBestScore\t1\n",
        2, 3);
    std::map<int, RefTask> tasks;
    LogCapture log;
    LoadByTable("task", rows, tasks);
    ASSERT_EQ(tasks.size(), 2u);
    // "x" and the overflowing key both read as 0; the last of the three wins.
    EXPECT_EQ(tasks.at(0).Condition, 1);
    EXPECT_EQ(tasks.at(0).line, 6);
    EXPECT_EQ(tasks.at(7).TaskType, TaskType::None);  // an empty enumeration cell
    EXPECT_EQ(tasks.at(7).Condition, -3);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(RefDataMgrTest, TextKeysAndMissingColumns) {
    const ParsedTable rows = D2TableMgr::LoadTableByText("language", "x\nKey\tEN\nHello\thello\n", 2, 3);
    std::map<std::string, RefLanguage> texts;
    LogCapture log;
    LoadByTable("language", rows, texts);
    ASSERT_TRUE(texts.contains("Hello"));
    // A missing column is logged and leaves its field empty, but the row is kept. A missing key
    // column, tested below, costs the row.
    EXPECT_EQ(texts.at("Hello").CN, "");
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"表\"RefLanguage\"：第3行第CN列数据填写错误: "});

    // A table without the key column loads no row.
    std::map<int, RefSign> signs;
    // Drops the message about CN, so that the next comparison sees only the second table's errors.
    log.Clear();
    LoadByTable("sign", D2TableMgr::LoadTableByText("sign", "x\nDate\tRewardNum\n1\t5\n", 2, 3), signs);
    EXPECT_TRUE(signs.empty());
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"the row has no key column Day",
                                        "sign表第3行解析错误 字段填写错误或是枚举不存在或是存在空行"}));
}

TEST_F(RefDataMgrTest, GetRefLogsAMissingKey) {
    RefDataMgr::Instance().InitBasic();
    // Starts after the load, whose own messages would otherwise be in the list. Shop key 3 is
    // absent because its row was dropped while loading.
    LogCapture log;
    ASSERT_NE(RefUnits::GetRef(1), nullptr);
    EXPECT_EQ(RefUnits::GetRef(1)->Part, "M");
    EXPECT_EQ(RefUnits::GetRef(9), nullptr);
    EXPECT_EQ(RefShop::GetRef(3), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"error RefUnits key:9", "error RefShop key:3"}));
}

TEST_F(RefDataMgrTest, TheLoadingRoutineEndsWithTheLoad) {
    Routine load = RefDataMgr::Instance().Co_LoadGeneric(RefUnits::cacheMap);
    const RoutineHandle handle = RoutineRunner::Current().Start(std::move(load));
    // Start runs the routine at once, and since the load never has to wait, it has finished before
    // Start returns.
    EXPECT_FALSE(RoutineRunner::Current().IsRunning(handle));
    EXPECT_EQ(RefUnits::cacheMap.size(), 3u);
}

TEST(RefBaseCells, IntegerCellsReadLenientlyAsZero) {
    // The whole cell has to be one number with at most one sign, blanks around it aside; anything
    // else reads as 0. Overflow is not clamped: 2147483648 is one above the largest int and gives
    // 0, while -2147483648 just fits.
    const struct {
        const char* cell;
        int read;
    } cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"+7", 7},
        {"-3", -3},
        {"+-5", 0},
        {"--5", 0},
        {"x", 0},
        {"", 0},
        {"1.5", 0},
        {"2147483648", 0},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"12x", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LenientInt(c.cell), c.read) << '"' << c.cell << '"';
}

// A row type with list columns, which no table of the game has.
struct RefListRow : RefBase {
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<bool> flags;
    std::vector<UnLockType> unlocks;
    std::vector<std::string> texts;
    std::string GetFirstKeyName() const override { return "Id"; }
    void LoadByLine(const TableRow& _value, int _line) override {
        // Has to come first: it is given the row, whereas the GetList calls below pass only a
        // column name.
        RefBase::LoadByLine(_value, _line);
        ints = GetList<int>("Ints");
        floats = GetList<float>("Floats");
        flags = GetList<bool>("Flags");
        unlocks = GetList<UnLockType>("Unlocks");
        texts = GetList<std::string>("Texts");
    }
};

TEST_F(RefDataMgrTest, ListCellsSplitAtSemicolons) {
    const ParsedTable rows = D2TableMgr::LoadTableByText(
        "listrow",
        "x\nId\tInts\tFloats\tFlags\tUnlocks\tTexts\n"
        "1\t1;;-2; 3;x;+-4\t0.5;;1e3;+-1\tTrue;false;yes\tGold;Task;Ruby\tgold cart; big  wheel ;\n",
        2, 3);
    std::map<int, RefListRow> table;
    LogCapture log;
    LoadByTable("listrow", rows, table);
    const RefListRow& row = table.at(1);
    // An empty piece counts as 0 without an error, and " 3" is read as 3. "x" and "+-4" are logged
    // and left out, so six pieces give four numbers. This differs from a single integer cell,
    // where bad text becomes 0.
    EXPECT_EQ(row.ints, (std::vector<int>{1, 0, -2, 3}));
    EXPECT_EQ(row.floats, (std::vector<float>{0.5f, 0.0f, 1000.0f}));
    EXPECT_EQ(row.flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(row.unlocks, (std::vector<UnLockType>{UnLockType::Gold, UnLockType::Task}));
    // The cell is trimmed as a whole; its text pieces keep their own blanks.
    EXPECT_EQ(row.texts, (std::vector<std::string>{"gold cart", " big  wheel ", ""}));
    // The errors come in the order LoadByLine reads the lists, and within a list in the order of
    // its pieces.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "ParseValue type:int, value:x, failed: not a value of this type",
                  "ParseValue type:int, value:+-4, failed: not a value of this type",
                  "ParseValue type:float, value:+-1, failed: not a value of this type",
                  "ParseValue type:bool, value:yes, failed: not a value of this type",
                  "ParseValue type:UnLockType, value:Ruby, failed: not a value of this type",
              }));
}
}  // namespace
