/*
 * Converts the text cells of one table row into typed values. LoadByLine stores the row in the
 * shared lineValue, and the getters then find cells there by column name through Cell. The Parse
 * functions report bad text as none, while LenientInt turns it into 0.
 */
#include "refdata/RefBase.h"

#include <fmt/format.h>

#include <cctype>

#include "platform/compat/Charconv.h"
#include "platform/services/Log.h"
#include "platform/services/TypeName.h"

// One row shared by all row objects, so a getter reads the row loaded last. LoadByTable clears it
// after each line, so values must be taken during LoadByLine.
TableRow RefBase::lineValue;

namespace {
// One leading sign, "+" or "-": from_chars takes only "-", and after a "+" it
// would still take a "-" ("+-5").
bool DropPlus(std::string_view& text) {
    // "+5" becomes "5"; "+-5" returns false.
    if (!text.starts_with('+')) return true;
    text.remove_prefix(1);
    return !text.starts_with('-');
}
}  // namespace

// The whole text must be the number, so "12a" and "" give none. White space is not skipped;
// callers trim first. Both limits are inclusive.
std::optional<int64_t> ParseInteger(std::string_view text, int64_t min, int64_t max) {
    if (!DropPlus(text)) return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = compat::FromChars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    if (!DropPlus(text)) return std::nullopt;
    float value = 0;
    const auto [end, error] = compat::FromChars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Only `text` is lowered, so the words compared must be lower case: "True" matches, "1" gives
// none.
std::optional<bool> ParseBool(std::string_view text) {
    auto is = [&](std::string_view word) {
        return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return std::nullopt;
}

// " 7 " gives 7; "", "2.5" and "3000000000" give 0, which a caller cannot tell from a real 0.
int LenientInt(std::string_view text) {
    return static_cast<int>(
        ParseInteger(TrimWhiteSpace(text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
            .value_or(0));
}

void RefBase::LoadByLine(const TableRow& _value, int _line) {
    lineValue = _value;
    line = _line;
}

// The view points into lineValue and dies with the next load or clear. An empty cell is returned
// as "", and only an absent column is logged.
std::optional<std::string_view> RefBase::Cell(std::string_view key) const {
    const auto cell = lineValue.find(key);
    if (cell != lineValue.end()) return cell->second;
    // No cell text to show: the column is absent from the row.
    Log::Error(fmt::format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", BareTypeName(typeid(*this)), line, key, ""));
    return std::nullopt;
}

int RefBase::GetInt(std::string_view key) const {
    const auto cell = Cell(key);
    return cell ? LenientInt(*cell) : 0;
}

// Copies the text, so the result outlives the shared row.
std::string RefBase::GetString(std::string_view key) const {
    const auto cell = Cell(key);
    return cell ? std::string(*cell) : std::string();
}

void RefBase::LogParseFailure(std::string_view type, std::string_view piece, std::string_view failure) {
    Log::Error(fmt::format("ParseValue type:{0}, value:{1}, failed: {2}", type, piece, failure));
}
