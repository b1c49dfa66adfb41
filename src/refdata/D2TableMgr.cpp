/*
 * Turns the text of a tab-separated table into rows of named cells, kept in line order. LoadTable
 * unwraps the resource and LoadTableByText does the work: it splits the text into lines, takes the
 * field names from one of them and has FillRow pair them with the cells of each later line. The
 * pieces are views into the caller's text until the accepted rows copy them into strings.
 */
#include "refdata/D2TableMgr.h"

#include <fmt/format.h>

#include <set>

#include "platform/services/Log.h"

namespace {
// Keeping empty pieces holds columns in place: "a\t\tb" gives "a", "" and "b". Without dropEmpty
// there is at least one piece, even for empty text, which is why cells.front() is valid below.
std::vector<std::string_view> Split(std::string_view text, char separator, bool dropEmpty) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        const std::string_view part =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!(dropEmpty && part.empty())) parts.push_back(part);
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string SameKeyFailure(std::string_view key) {
    return fmt::format("An item with the same key has already been added. Key: {0}", key);
}

// Fills `row` with `cells` by field; the failure when a field name repeats.
std::optional<std::string> FillRow(TableRow& row, const std::vector<std::string>& fields,
                                   const std::vector<std::string_view>& cells) {
    // Walks the fields and not the cells, so cells past the last field are ignored. Two blank
    // field names count as a repeat too, and then no row is accepted.
    for (size_t f = 0; f < fields.size(); ++f) {
        const std::string_view cell = f < cells.size() ? TrimWhiteSpace(cells[f]) : std::string_view();
        if (!row.try_emplace(fields[f], cell).second) return SameKeyFailure(fields[f]);
    }
    return std::nullopt;
}
}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    // For "  a b \r" the first kept index is 2 and the last 4, so the length is 4 - 2 + 1 = 3.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

ParsedTable D2TableMgr::LoadTable(const std::optional<TextAsset>& tableText, int fieldLine, int contentLine) {
    if (!tableText) return {};
    return LoadTableByText(tableText->name, tableText->text, fieldLine, contentLine);
}

ParsedTable D2TableMgr::LoadTableByText(const std::string& name, std::string_view text, int fieldLine,
                                        int contentLine) {
    ParsedTable rows;
    std::set<std::string, std::less<>> keys;
    std::optional<std::vector<std::string>> fields;
    const auto lines = Split(text, '\n', true);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string_view line = lines[i];
        // A line holding only a carriage return is not empty to Split, so it has used up a number
        // before it is skipped here. A blank field line leaves `fields` unset.
        if (TrimWhiteSpace(line).empty()) continue;
        if (number == fieldLine) {
            fields.emplace();
            for (std::string_view field : Split(line, '\t', false)) fields->emplace_back(TrimWhiteSpace(field));
            continue;
        }
        if (number < contentLine) continue;
        // Without field names no row can be built, so the parse stops with no rows.
        if (!fields) {
            Log::Error(fmt::format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, name));
            break;
        }
        const auto cells = Split(line, '\t', false);
        // With three fields, "5" is refused but "5\t" passes with its third field as "". A table
        // of one field accepts single cells.
        if (cells.size() < 2 && cells.size() < fields->size()) {
            Log::Error(fmt::format("这是一个空行,表:{0} , 行:{1}", name, number));
            continue;
        }
        const std::string_view key = cells.front();
        TableRow row;
        const auto failure = keys.contains(key) ? SameKeyFailure(key) : FillRow(row, *fields, cells);
        if (failure) {
            Log::Error(fmt::format("{0} {1} : 键:{1} , 行:{2}", *failure, name, line));
            continue;
        }
        // Recorded only once the row is accepted, so a refused line does not block a later one
        // with the same key.
        keys.emplace(key);
        rows.emplace_back(std::string(key), std::move(row));
    }
    return rows;
}
