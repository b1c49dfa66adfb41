#pragma once
// JSON text that comes from outside the program (saved values, templates,
// materials) and JSON that goes out to a reader (the driver's lines).
//
// nlohmann-json parses without recursion, but copying, printing and reading a
// value into a type recurse: text nested deeper than its reader expects is
// refused before it is parsed, so that no later walk can run out of stack.

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// The value `text` holds. Throws std::exception with a readable message when
// the text is no JSON, holds a number beyond double range, or nests arrays and
// objects deeper than `maxDepth`.
nlohmann::json ParseJson(std::string_view text, int maxDepth);

// A short description of an untrusted value for an error message: a scalar as
// written (cut after a few dozen characters), an array or object by its size.
// Never walks into the value and never fails on text that is not UTF-8.
std::string JsonPreview(const nlohmann::json& value);

// The message of an exception thrown while reading JSON, without the
// "[json.exception.type_error.302] " that nlohmann-json puts in front, and cut
// short: its messages quote the offending text, which may be megabytes long.
std::string JsonErrorText(const std::exception& e);

// One line of compact JSON; text that is not UTF-8 is written with U+FFFD in
// place of each bad byte rather than failing.
std::string JsonLine(const nlohmann::json& value);
std::string JsonLine(const nlohmann::ordered_json& value);

// A JSON number as T, checked: nlohmann-json would cast 1e30 into an int or
// 1e300 into a float, which is undefined. A whole-number type takes only an
// integer in its range; a floating type any number in its range. Throws
// std::out_of_range naming the value otherwise.
template <class T>
    requires std::is_arithmetic_v<T> &&(!std::is_same_v<T, bool>)T JsonNumber(const nlohmann::json& j) {
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) throw std::out_of_range("not a whole number: " + JsonPreview(j));
            const bool fits =
                j.is_number_unsigned() ? std::in_range<T>(j.get<uint64_t>()) : std::in_range<T>(j.get<int64_t>());
            if (!fits) throw std::out_of_range("out of range: " + JsonPreview(j));
            return j.get<T>();
        } else {
            if (!j.is_number()) throw std::out_of_range("not a number: " + JsonPreview(j));
            const double value = j.get<double>();
            if (std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max()))
                throw std::out_of_range("out of range: " + JsonPreview(j));
            return static_cast<T>(value);
        }
    }
