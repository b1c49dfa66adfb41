/*
 * Feeds small tab-separated texts to D2TableMgr and compares the parsed rows and the log. Describe
 * flattens a table into one string per row, so a case can state its result in a line. The cases
 * are split into untidy text that is accepted silently and bad lines that are reported while the
 * rest is kept.
 */
#include <gtest/gtest.h>

#include "platform/services/Log.h"
#include "refdata/D2TableMgr.h"

namespace {
// The parse result as "key: field=cell field=cell" lines, for compact expectations.
std::vector<std::string> Describe(const ParsedTable& table) {
    std::vector<std::string> rows;
    for (const auto& [key, row] : table) {
        std::string text = key + ":";
        // Fields print in the order the row holds them, which is by name and not by column:
        // columns Id, A, B come out as "A=z B= Id=3".
        for (const auto& [field, cell] : row) text += " " + field + "=" + cell;
        rows.push_back(text);
    }
    return rows;
}

TEST(D2TableMgr, ReadsRowsByFieldFromLineThreeOn) {
    LogCapture log;
    // The 2 and 3 are line numbers counted from 1: the line with the field names and the first
    // line with data.
    const auto table = D2TableMgr::LoadTableByText("units", "free line\nUnitsID\tPart\n0\tK\n1\tM\n", 2, 3);
    EXPECT_EQ(Describe(table), (std::vector<std::string>{"0: Part=K UnitsID=0", "1: Part=M UnitsID=1"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(D2TableMgr, ToleratesUntidyText) {
    const struct {
        const char* what;
        const char* text;
        std::vector<std::string> rows;
    } cases[] = {
        {"cells and field names are trimmed", "x\n UnitsID \tPart\n0\t M \n", {"0: Part=M UnitsID=0"}},
        {"Windows line ends", "x\r\nUnitsID\tPart\r\n0\tK\r\n1\tM\r\n", {"0: Part=K UnitsID=0", "1: Part=M UnitsID=1"}},
        // Empty lines are not numbered; a line of blanks is numbered and skipped.
        {"empty lines", "\n\nx\n\nUnitsID\tPart\n\n0\tK\n", {"0: Part=K UnitsID=0"}},
        {"blank lines", "x\nUnitsID\tPart\n \t \n0\tK\n", {"0: Part=K UnitsID=0"}},
        {"a short row keeps empty fields", "x\nId\tA\tB\n3\tz\n", {"3: A=z B= Id=3"}},
        {"empty cells are kept", "x\nId\tA\tB\n4\t\tb\n", {"4: A= B=b Id=4"}},
        {"the key is the untrimmed first cell", "x\nId\tA\n 5\ta\n5\tb\n", {" 5: A=a Id=5", "5: A=b Id=5"}},
        {"a one-column table takes one-cell rows", "x\nId\n6\n", {"6: Id=6"}},
        {"no text", "", {}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Describe(D2TableMgr::LoadTableByText("t", c.text, 2, 3)), c.rows) << c.what;
        // No line of any level is allowed here: such text is normal input and not worth even a
        // warning.
        EXPECT_TRUE(log.Lines().empty()) << c.what;
    }
}

TEST(D2TableMgr, ReportsBadLinesAndKeepsTheRest) {
    const struct {
        const char* what;
        const char* text;
        std::vector<std::string> rows;
        std::vector<std::string> errors;
    } cases[] = {
        {"a row of one cell in a two-column table",
         "x\nId\tA\n1\ta\n2\n3\tc\n",
         {"1: A=a Id=1", "3: A=c Id=3"},
         {"这是一个空行,表:t , 行:4"}},
        {"a repeated key keeps the first row",
         "x\nId\tA\n1\ta\n1\tb\n",
         {"1: A=a Id=1"},
         {"An item with the same key has already been added. Key: 1 t : 键:t , 行:1\tb"}},
        {"a repeated field name fails every row",
         "x\nId\tA\tA\n1\ta\tb\n",
         {},
         {"An item with the same key has already been added. Key: A t : 键:t , 行:1\ta\tb"}},
        {"a blank field line keeps its number, so no fields are read",
         "x\n\t\n1\ta\n2\tb\n",
         {},
         {"ParseTable fieldCnt null(fieldLine: 2), name: t"}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Describe(D2TableMgr::LoadTableByText("t", c.text, 2, 3)), c.rows) << c.what;
        EXPECT_EQ(log.Texts(LogLevel::Error), c.errors) << c.what;
    }
}

TEST(D2TableMgr, AMissingResourceParsesToNothing) {
    LogCapture log;
    // An absent asset is silent at this level and gives an empty table, so callers need no check
    // of their own.
    EXPECT_TRUE(D2TableMgr::LoadTable(std::nullopt, 2, 3).empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Describe(D2TableMgr::LoadTable(TextAsset{"t", "x\nId\tA\n1\ta\n"}, 2, 3)),
              std::vector<std::string>{"1: A=a Id=1"});
}
}  // namespace
