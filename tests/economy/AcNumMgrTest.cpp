/*
 * Checks how amounts of money become short texts, from the digit patterns up to the label that
 * writes them into a text widget. An amount that reaches the threshold is divided by 1000 k times,
 * rounded, and given the suffix found in the units table for that k. The table is static and
 * shared by all tests here, so each test that formats with suffixes fills it first and empties it
 * afterwards. Reports about gaps or a short table are caught through the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "economy/AcNumMgr.h"
#include "economy/AcNumPattern.h"
#include "economy/AmountLabel.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefUnits.h"
#include "support/EngineFixture.h"

namespace {
// The suffix table for one test, emptied again afterwards.
class UnitsTable {
public:
    // Row ids count from 0 while k counts from 1, so the suffix for k sits in row k - 1: "K" is
    // row 0 and serves k = 1. As the map is shared, two of these objects must not overlap: the
    // second would wipe the first one's rows, and whichever dies first empties the table for both.
    UnitsTable(std::initializer_list<const char*> parts) {
        RefUnits::cacheMap.clear();
        int id = 0;
        for (const char* part : parts) {
            RefUnits unit;
            unit.UnitsID = id;
            unit.Part = part;
            RefUnits::cacheMap.emplace(id++, unit);
        }
    }
    ~UnitsTable() { RefUnits::cacheMap.clear(); }
};

TEST(AcNum, FormatsLikeTheHud) {
    const double inf = std::numeric_limits<double>::infinity();
    // Auto shows at most one decimal, Float two and UnFloat none. Below the threshold Float keeps
    // its trailing zeros, as in "12.50", but after a division they are dropped, so 2000 gives
    // "2K". A negative that rounds to zero loses its sign.
    const struct {
        double num;
        AcNumCdt mode;
        const char* shown;
    } cases[] = {
        {999, AcNumCdt::Auto, "999"},
        {999.6, AcNumCdt::Auto, "1000"},  // below the threshold: rounded, not divided
        {1000, AcNumCdt::Auto, "1K"},
        {1500, AcNumCdt::Auto, "1.5K"},
        {12345, AcNumCdt::Auto, "12.3K"},
        {999950, AcNumCdt::Auto, "1000K"},  // 999.95 rounds up after the division
        {1500000, AcNumCdt::Auto, "1.5M"},
        {12.5, AcNumCdt::Float, "12.50"},
        {1234, AcNumCdt::Float, "1.23K"},
        {2000, AcNumCdt::Float, "2K"},
        {1050, AcNumCdt::Float, "1.05K"},
        {1500, AcNumCdt::UnFloat, "2K"},       // half away from zero
        {1.5e9, AcNumCdt::Auto, "1500M"},      // k = 3 needs more than 3 rows
        {1.5e12, AcNumCdt::Auto, "1500000M"},  // k = 4: beyond the table
        {0, AcNumCdt::Auto, "0"},
        {-5, AcNumCdt::Auto, "-5"},
        {-5, AcNumCdt::Float, "-5.00"},
        {-1234567, AcNumCdt::Auto, "-1234567"},  // spends are never divided
        {2.5, AcNumCdt::Auto, "3"},
        {-2.5, AcNumCdt::Auto, "-3"},
        {-0.4, AcNumCdt::Auto, "0"},
        {1.005, AcNumCdt::Float, "1.01"},  // the decimal 1.005, not its binary neighbour
        {65, AcNumCdt::Float, "65.00"},
        {inf, AcNumCdt::Auto, "Infinity"},
        {-inf, AcNumCdt::Auto, "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), AcNumCdt::Auto, "NaN"},
    };
    UnitsTable units{"K", "M", "B"};
    for (const auto& c : cases)
        EXPECT_EQ(AcNumMgr::ACNum(c.num, c.mode, 3), c.shown) << c.num << " mode " << static_cast<int>(c.mode);
}

TEST(AcNum, TheThresholdFollowsTheUnitCount) {
    UnitsTable units{"K", "M", "B"};
    // With 5 in place of 3, 12345 stays whole, while 123456 is divided to 123.456 and shown as
    // "123.5K".
    EXPECT_EQ(AcNumMgr::ACNum(12345, AcNumCdt::Auto, 5), "12345");
    EXPECT_EQ(AcNumMgr::ACNum(123456, AcNumCdt::Auto, 5), "123.5K");
}

TEST(AcNum, SuffixesComeFromTheUnitsTable) {
    {
        // The inner scope ends this empty table before the next one is filled. With no default
        // constructor, the empty braces pass an empty list.
        UnitsTable none{};
        EXPECT_EQ(AcNumMgr::ACNum(1500, AcNumCdt::Auto, 3), "1500");
        EXPECT_EQ(AcNumMgr::GetUnit(1), "");
    }
    UnitsTable units{"K", "M", "B"};
    const struct {
        int k;
        const char* unit;
    } cases[] = {{-1, ""}, {0, ""}, {1, "K"}, {2, "M"}, {3, ""}};
    // The table has a row for "B", yet k = 3 yields nothing, because k must be smaller than the
    // number of rows.
    for (const auto& c : cases) EXPECT_EQ(AcNumMgr::GetUnit(c.k), c.unit) << c.k;
}

TEST(AcNum, ATableTooShortKeepsTheDigitsAndSaysSoOnce) {
    // Starts from fresh singletons, since an earlier test may already have run past the end of its
    // table and the report is expected exactly once here.
    ISingleton::DestroyAll();
    UnitsTable units{"K", "M"};
    LogCapture log;
    EXPECT_EQ(AcNumMgr::ACNum(5e6, AcNumCdt::Auto, 3), "5000K");
    // Two rows serve k = 1 alone, so both amounts fall back to "K": 5e9 / 1000 = 5000000. The
    // second call adds nothing to the log.
    EXPECT_EQ(AcNumMgr::ACNum(5e9, AcNumCdt::Auto, 3), "5000000K");
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"AcNumMgr: the \"units\" table names no suffix for 1000^2; larger amounts are "
                                       "shown in the last suffix it has"});
    ISingleton::DestroyAll();
}

TEST(AcNum, AGapInTheTableShowsNoSuffix) {
    UnitsTable units{"K", "M", "B", "T", "aa"};
    // Takes out the row of "M", which k = 2 looks up. The amount is still divided, so 2e6 shows as
    // a bare "2", and the neighbouring row for 3e9 is unaffected.
    RefUnits::cacheMap.erase(1);
    LogCapture log;
    EXPECT_EQ(AcNumMgr::ACNum(2e6, AcNumCdt::Auto, 3), "2");
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"error RefUnits key:1"});
    EXPECT_EQ(AcNumMgr::ACNum(3e9, AcNumCdt::Auto, 3), "3B");
}

TEST(AcNumPattern, ImplementsEachPatternOnce) {
    // A # drops a digit that is zero and a 0 forces one, so zero under "##" leaves an empty text.
    // Rounding works on 15 significant digits, which is why the last case ends in 6000.
    const struct {
        double value;
        const char* pattern;
        const char* shown;
    } cases[] = {
        {0, "#0", "0"},           {0, "##", ""},
        {0.5, "##.#", ".5"},      {0.04, "##.#", ""},
        {1.5, "##.#", "1.5"},     {12, "##.#", "12"},
        {1.05, "##.##", "1.05"},  {1.50, "##.##", "1.5"},
        {2, "##.##", "2"},        {12.5, "#0.00", "12.50"},
        {0.125, "#0.00", "0.13"}, {999.995, "#0.00", "1000.00"},
        {0.05, "#0.0", "0.1"},    {123456789012345678.0, "#0", "123456789012346000"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.pattern), c.shown) << c.value << " " << c.pattern;
    // No digits to place: the same words as the money text, whatever the pattern.
    const double inf = std::numeric_limits<double>::infinity();
    for (const char* pattern : {"#0", "##.##", "0000.00", ""}) {
        EXPECT_EQ(FormatNumber(inf, pattern), "Infinity");
        EXPECT_EQ(FormatNumber(-inf, pattern), "-Infinity");
        EXPECT_EQ(FormatNumber(std::nan(""), pattern), "NaN");
    }
}

TEST(AcNum, TheShippedTableNamesEveryReachableAmount) {
    Resources::SetRoot({});
    // Emptied first, so the suffixes below can come from the loaded table and not from an earlier
    // test.
    RefUnits::cacheMap.clear();
    LogCapture log;
    RefDataMgr::Instance().InitBasic();
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(AcNumMgr::ACNum(1000, AcNumCdt::Auto, 3), "1K");
    EXPECT_EQ(AcNumMgr::ACNum(1.5e12, AcNumCdt::Auto, 3), "1.5T");
    EXPECT_EQ(AcNumMgr::ACNum(2.5e15, AcNumCdt::Auto, 3), "2.5aa");
    // The largest double is about 1.798e308; divided by 1000^102 = 1e306 it leaves 179.8, so the
    // table needs more than 102 rows.
    EXPECT_EQ(AcNumMgr::ACNum(std::numeric_limits<double>::max(), AcNumCdt::Auto, 3), "179.8dt");
    RefUnits::cacheMap.clear();
    ISingleton::DestroyAll();
}

using AmountLabelTest = EngineFixture;

// A label formats again only when it must; what it must never do is leave a
// text showing anything but the amount it was last given.
TEST_F(AmountLabelTest, TheTextAlwaysShowsTheLastAmount) {
    UnitsTable units{"K", "M", "B"};
    Text* text = Node::Create("Income")->AddComponent<Text>();
    Text* other = Node::Create("Other")->AddComponent<Text>();
    AmountLabel income{AcNumCdt::Float, "${0} / sec"};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Step {
        const char* what;
        Text* into;
        double amount;
        const char* overwrite;  // written into the text by someone else first, or null
        const char* shown;
    };
    // One label goes through the steps in order, so each step depends on the amount and the text
    // widget the previous one left behind.
    const Step steps[] = {
        {"first amount", text, 1234, nullptr, "$1.23K / sec"},
        {"same amount again", text, 1234, nullptr, "$1.23K / sec"},
        {"a new amount", text, 2000, nullptr, "$2K / sec"},
        {"the same amount over a text written elsewhere", text, 2000, "?", "$2K / sec"},
        {"the same amount into another text", other, 2000, nullptr, "$2K / sec"},
        {"an amount that equals nothing", other, nan, nullptr, "$NaN / sec"},
        {"and again", other, nan, "?", "$NaN / sec"},
    };
    for (const Step& s : steps) {
        // Changes the text without the label's knowledge. Comparing amounts alone would then skip
        // the update and leave the "?" standing.
        if (s.overwrite) s.into->set_text(s.overwrite);
        income.Show(s.into, s.amount);
        EXPECT_EQ(s.into->text(), s.shown) << s.what;
    }
    income.Show(nullptr, 5);  // a missing text is no error
    // The amounts shown in the other text, and the call with no text, must not have touched this
    // one.
    EXPECT_EQ(text->text(), "$2K / sec");
}
}  // namespace
