#pragma once
// The base of every reference-table row type. A row type names its key
// column and reads its columns in LoadByLine with the getters below, which
// look at the row being loaded.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/services/EnumNames.h"
#include "platform/services/TypeName.h"
#include "refdata/D2TableMgr.h"

// Cell parsing, locale-free. Each takes an optionally signed decimal text
// without white space around it and gives none when it does not parse.
std::optional<int64_t> ParseInteger(std::string_view text, int64_t min, int64_t max);
std::optional<float> ParseFloat(std::string_view text);
// "true" or "false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);
// A 32-bit integer with white space allowed around it; 0 for anything else,
// an overflow included.
int LenientInt(std::string_view text);

// A row that cannot be read (a cell naming no member of its enumeration).
class RowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RefBase {
public:
    // The row being loaded, shared by all row types; valid only inside LoadByLine.
    static TableRow lineValue;
    int line = 0;

    virtual ~RefBase() = default;
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Keeps the row and its line; row types call it first, then read their columns.
    virtual void LoadByLine(const TableRow& _value, int _line);

    // One piece of a list cell as T (int, int64_t, float, bool, std::string or
    // an enumeration by member name); an empty piece is 0 for numbers, and a
    // text keeps its blanks. None, logged, when it does not parse.
    template <class T>
    static std::optional<T> ParseValue(std::string_view piece);

protected:
    // A missing column logs an error and reads 0; an empty cell reads 0.
    int GetInt(std::string_view key) const;
    // A missing column logs an error and reads "".
    std::string GetString(std::string_view key) const;
    // A missing column logs an error and an empty cell reads the zero member;
    // a cell naming no member throws RowError, which drops the row.
    template <class E>
    E GetEnum(std::string_view key) const;
    // The cell split at ";", each piece by ParseValue; pieces that fail are left out.
    template <class T>
    std::vector<T> GetList(std::string_view key) const;

private:
    // The cell of `key`, or none with the column error logged.
    std::optional<std::string_view> Cell(std::string_view key) const;
    static void LogParseFailure(std::string_view type, std::string_view piece, std::string_view failure);
};

template <class E>
E RefBase::GetEnum(std::string_view key) const {
    const auto cell = Cell(key);
    if (!cell || cell->empty()) return static_cast<E>(0);
    if (auto member = EnumFromName<E>(*cell)) return *member;
    throw RowError("\"" + std::string(*cell) + "\" names no member of the enumeration of column " + std::string(key));
}

template <class T>
std::vector<T> RefBase::GetList(std::string_view key) const {
    std::vector<T> list;
    const auto cell = Cell(key);
    if (!cell) return list;
    size_t start = 0;
    while (start <= cell->size()) {
        const size_t end = std::min(cell->find(';', start), cell->size());
        if (auto value = ParseValue<T>(cell->substr(start, end - start))) list.push_back(std::move(*value));
        start = end + 1;
    }
    return list;
}

template <class T>
std::optional<T> RefBase::ParseValue(std::string_view piece) {
    // A text piece is kept as it is; numbers, flags and names read without their blanks.
    const std::string_view trimmed = TrimWhiteSpace(piece);
    std::optional<T> value;
    std::string type;
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(piece);
    } else if constexpr (std::is_enum_v<T>) {
        value = EnumFromName<T>(trimmed);
        type = TypeName<T>();
    } else if constexpr (std::is_same_v<T, bool>) {
        value = ParseBool(trimmed);
        type = "bool";
    } else if constexpr (std::is_same_v<T, float>) {
        value = trimmed.empty() ? 0.0f : ParseFloat(trimmed);
        type = "float";
    } else {
        static_assert(std::is_same_v<T, int> || std::is_same_v<T, int64_t>, "no table parse for this type");
        if (trimmed.empty()) return T{0};
        if (auto n = ParseInteger(trimmed, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()))
            value = static_cast<T>(*n);
        type = std::is_same_v<T, int> ? "int" : "int64";
    }
    if (!value) LogParseFailure(type, trimmed, "not a value of this type");
    return value;
}
