/*
 * Translates enum values to names and back by searching a small fixed table held by value, where
 * the first matching row wins.
 */
#pragma once
// Name <-> value tables for the UI enumerations that templates name as text.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

template <class E, size_t N>
class EnumNames {
public:
    constexpr explicit EnumNames(std::array<std::pair<E, const char*>, N> table) : m_table(table) {}

    const char* Name(E value) const {
        for (const auto& [e, name] : m_table)
            if (e == value) return name;
        // An unlisted value still yields printable text, while Parse reports an unknown name as
        // nullopt.
        return "?";
    }
    std::optional<E> Parse(std::string_view name) const {
        for (const auto& [e, text] : m_table)
            if (name == text) return e;
        return std::nullopt;
    }

private:
    std::array<std::pair<E, const char*>, N> m_table;
};
