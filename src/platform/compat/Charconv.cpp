#include "platform/compat/Charconv.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <version>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define RAILMINE_STD_FLOAT_CHARCONV 1
#else
#define RAILMINE_STD_FLOAT_CHARCONV 0
#endif

namespace compat {
namespace portable {
namespace {

std::to_chars_result Put(char* first, char* last, std::string_view text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// printf's text of `value` (its %e and %f are correctly rounded, and %.0f
// writes a whole number's exact digits, as <charconv> does).
std::to_chars_result Printf(char* first, char* last, const char* pattern, int precision, double value) {
    char text[400];  // the longest fixed text of a double is 309 digits before the point
    const int n = std::snprintf(text, sizeof text, pattern, precision, value);
    if (n < 0 || static_cast<size_t>(n) >= sizeof text) {
        // A fixed text with a long precision: long enough for any caller's buffer to refuse.
        std::string longer(static_cast<size_t>(std::snprintf(nullptr, 0, pattern, precision, value)) + 1, '\0');
        std::snprintf(longer.data(), longer.size(), pattern, precision, value);
        longer.pop_back();
        return Put(first, last, longer);
    }
    return Put(first, last, std::string_view(text, static_cast<size_t>(n)));
}

std::string_view NonFiniteText(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

// The shortest significant digits that read back as |value| (no leading or
// trailing zeros) and the count of digits before the point: 12.5 -> "125", 2;
// 0.05 -> "5", -1. fmt writes them (Dragonbox) in a layout of its own, which
// is taken apart here.
struct Shortest {
    std::string digits;
    int pointAt = 0;
};

Shortest ShortestDigits(double magnitude) {
    char text[64];
    const auto end = fmt::format_to_n(text, sizeof text, "{}", magnitude).out;
    const std::string_view all(text, static_cast<size_t>(end - text));
    const size_t e = all.find('e');
    const std::string_view mantissa = all.substr(0, e);
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view power = all.substr(e + 1);
        if (!power.empty() && power.front() == '+') power.remove_prefix(1);
        std::from_chars(power.data(), power.data() + power.size(), exponent);
    }
    const size_t point = mantissa.find('.');
    Shortest s;
    s.pointAt = static_cast<int>(point == std::string_view::npos ? mantissa.size() : point) + exponent;
    for (char c : mantissa)
        if (c != '.') s.digits.push_back(c);
    size_t lead = 0;
    while (lead < s.digits.size() && s.digits[lead] == '0') ++lead;
    s.digits.erase(0, lead);
    s.pointAt -= static_cast<int>(lead);
    while (!s.digits.empty() && s.digits.back() == '0') s.digits.pop_back();
    return s;
}

std::string Scientific(const Shortest& s) {
    if (s.digits.empty()) return "0e+00";
    std::string text(1, s.digits[0]);
    if (s.digits.size() > 1) text += "." + s.digits.substr(1);
    const int power = s.pointAt - 1;
    text += power < 0 ? "e-" : "e+";
    const std::string exponent = std::to_string(power < 0 ? -power : power);
    if (exponent.size() < 2) text += '0';
    return text + exponent;
}

// Fixed text from the shortest digits; none for a whole number, whose fixed
// text is its exact digits.
bool FixedFromDigits(const Shortest& s, std::string& text) {
    const int n = static_cast<int>(s.digits.size());
    if (s.digits.empty()) {
        text = "0";
    } else if (s.pointAt <= 0) {
        text = "0." + std::string(static_cast<size_t>(-s.pointAt), '0') + s.digits;
    } else if (s.pointAt < n) {
        text =
            s.digits.substr(0, static_cast<size_t>(s.pointAt)) + "." + s.digits.substr(static_cast<size_t>(s.pointAt));
    } else {
        return false;
    }
    return true;
}

std::to_chars_result Shortest(char* first, char* last, double value, bool fixed, bool scientific) {
    if (!std::isfinite(value)) return Put(first, last, NonFiniteText(value));
    const std::string sign = std::signbit(value) ? "-" : "";
    const struct Shortest s = ShortestDigits(std::fabs(value));
    std::string fixedText;
    const bool whole = !FixedFromDigits(s, fixedText);
    // A whole number's fixed text is as long as its digits before the point.
    const size_t fixedLength = whole ? static_cast<size_t>(s.pointAt) : fixedText.size();
    const std::string sci = Scientific(s);
    if (scientific && (!fixed || sci.size() < fixedLength)) return Put(first, last, sign + sci);
    if (whole) return Printf(first, last, "%.*f", 0, value);
    return Put(first, last, sign + fixedText);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `word` (lower case) at `p`, in any case.
bool StartsWithWord(const char* p, const char* last, std::string_view word) {
    if (static_cast<size_t>(last - p) < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = p[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

template <class T>
T ReadDecimal(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (StartsWithWord(p, last, "inf")) {
        p += StartsWithWord(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (StartsWithWord(p, last, "nan")) {
        p += 3;
        // "nan(chars)" as one; an unclosed bracket is not part of it.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = std::copysign(std::numeric_limits<T>::quiet_NaN(), negative ? T(-1) : T(1));
        return {p, std::errc()};
    }
    bool anyDigit = false, nonzero = false;
    for (; p != last && IsDigit(*p); ++p) {
        anyDigit = true;
        nonzero = nonzero || *p != '0';
    }
    if (p != last && *p == '.') {
        const char* q = p + 1;
        bool fraction = false;
        for (; q != last && IsDigit(*q); ++q) {
            fraction = true;
            nonzero = nonzero || *q != '0';
        }
        if (anyDigit || fraction) p = q;
        anyDigit = anyDigit || fraction;
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    // An exponent without digits is not part of the number.
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }
    // strtod reads the text correctly rounded; it is handed only what was
    // matched, so that it cannot read more (a hexadecimal number, say).
    const std::string text(first, p);
    const T read = ReadDecimal<T>(text.c_str());
    // Too large, or too small to be anything but zero: the value is left as it was.
    if (std::isinf(read) || (read == 0 && nonzero)) return {p, std::errc::result_out_of_range};
    value = read;
    return {p, std::errc()};
}
}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) { return Shortest(first, last, value, true, true); }

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
    if (format == std::chars_format::general && std::isfinite(value) && value != 0) {
        // As printf's %g decides at its default precision of 6: fixed from
        // 10^-4 up to below 10^6, with the shortest digits either way.
        const int power = ShortestDigits(std::fabs(value)).pointAt - 1;
        return Shortest(first, last, value, power >= -4 && power < 6, !(power >= -4 && power < 6));
    }
    return Shortest(first, last, value, format != std::chars_format::scientific,
                    format == std::chars_format::scientific);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    if (!std::isfinite(value)) return Put(first, last, NonFiniteText(value));
    return Printf(first, last, format == std::chars_format::scientific ? "%.*e" : "%.*f", precision, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) { return Read(first, last, value); }
}  // namespace portable

namespace {
// The standard library's conversions where it has them for floating point, else our own.
#if RAILMINE_STD_FLOAT_CHARCONV
constexpr bool kStandard = true;
template <class... Args>
auto WriteNumber(Args... args) { return std::to_chars(args...); }
template <class T>
std::from_chars_result ReadNumber(const char* first, const char* last, T& value) { return std::from_chars(first, last, value); }
#else
constexpr bool kStandard = false;
template <class... Args>
auto WriteNumber(Args... args) { return portable::ToChars(args...); }
template <class T>
std::from_chars_result ReadNumber(const char* first, const char* last, T& value) {
    return portable::FromChars(first, last, value);
}
#endif
}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) { return WriteNumber(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
    return WriteNumber(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return WriteNumber(first, last, value, format, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return ReadNumber(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return ReadNumber(first, last, value);
}
bool UsesStandardFloatCharconv() { return kStandard; }

}  // namespace compat
