/*
 * Turns a double into text by working on its decimal digits rather than on the binary value.
 * FormatNumber reads the pattern into three counts, splits the magnitude into digits and a point
 * position, rounds those digits, then builds the integer and decimal parts separately and adds the
 * sign last.
 */
#include "economy/AcNumPattern.h"

#include <algorithm>
#include <cmath>

#include "platform/compat/Charconv.h"

namespace {
struct Pattern {
    int minInteger = 0;   // '0's before the point
    int minDecimals = 0;  // '0's after it
    int maxDecimals = 0;  // every placeholder after it
};

// A '#' before the point is not counted, since integer digits are printed in full anyway. "#0.00"
// gives 1, 2, 2 and "##.#" gives 0, 0, 1.
Pattern Parse(std::string_view pattern) {
    Pattern p;
    const size_t point = pattern.find('.');
    const std::string_view integer = pattern.substr(0, point);
    p.minInteger = static_cast<int>(std::count(integer.begin(), integer.end(), '0'));
    if (point != std::string_view::npos) {
        const std::string_view decimals = pattern.substr(point + 1);
        p.minDecimals = static_cast<int>(std::count(decimals.begin(), decimals.end(), '0'));
        p.maxDecimals = static_cast<int>(
            std::count_if(decimals.begin(), decimals.end(), [](char c) { return c == '0' || c == '#'; }));
    }
    return p;
}

// |value| as significant digits and the count of digits before the point:
// 12.5 -> ("125", 2), 0.05 -> ("5", -1); zero -> ("", 0).
struct Digits {
    std::string digits;
    int pointAt = 0;
};

// Zero leaves early with no digits; otherwise it would count one digit before the point and "##"
// would print "0". Precision 14 after the leading digit makes 15 significant digits.
Digits SignificantDigits(double magnitude) {
    if (magnitude == 0) return {};
    char buffer[32];
    const auto result = compat::ToChars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));  // "d.dddddddddddddde+XX"
    const size_t e = text.find('e');
    Digits d;
    d.digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    // to_chars writes no terminator, so the exponent is read within the text's bounds.
    const char* exponent = text.data() + e + 1;
    // from_chars accepts a minus sign but not a plus, so the plus is skipped by hand.
    if (*exponent == '+') ++exponent;
    int power = 0;
    compat::FromChars(exponent, text.data() + text.size(), power);
    d.pointAt = power + 1;
    return d;
}

// Keeps `decimals` digits after the point, rounding half away from zero.
void RoundTo(Digits& d, int decimals) {
    // The number of leading digits that survive. Below 0 the value is too small to round up: 0.005
    // at one decimal has its point at -2, so keep is -1 and the result is zero. At exactly 0 the
    // first digit still decides: 0.05 becomes 0.1.
    const int keep = d.pointAt + decimals;
    if (keep < 0) {
        d = {};
        return;
    }
    if (keep >= static_cast<int>(d.digits.size())) return;
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (!up) return;
    int i = keep - 1;
    for (; i >= 0 && d.digits[static_cast<size_t>(i)] == '9'; --i) d.digits[static_cast<size_t>(i)] = '0';
    if (i >= 0) {
        ++d.digits[static_cast<size_t>(i)];
    } else {
        // Every kept digit was a 9, or none was kept, so the carry adds a digit in front: 9.96 at
        // one decimal goes from "99" to "100" and the point moves from 1 to 2.
        d.digits.insert(d.digits.begin(), '1');
        ++d.pointAt;
    }
}
}  // namespace

std::string FormatNumber(double value, std::string_view pattern) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const Pattern p = Parse(pattern);
    Digits d = SignificantDigits(std::fabs(value));
    // Trailing zeros can be dropped only after rounding, since a carry creates new ones.
    RoundTo(d, p.maxDecimals);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();

    std::string integer;
    if (d.pointAt > 0) {
        integer = d.digits.substr(0, std::min(d.digits.size(), static_cast<size_t>(d.pointAt)));
        // Puts back integer zeros lost with the trailing ones: 1200 is held as "12" with the point
        // at 4.
        integer.resize(static_cast<size_t>(d.pointAt), '0');
    }
    if (static_cast<int>(integer.size()) < p.minInteger)
        integer.insert(0, static_cast<size_t>(p.minInteger) - integer.size(), '0');

    std::string decimals;
    if (!d.digits.empty() && static_cast<int>(d.digits.size()) > d.pointAt) {
        // A negative point position stands for zeros right after the point: 0.05 is "5" at -1,
        // giving "05".
        decimals.assign(static_cast<size_t>(std::max(0, -d.pointAt)), '0');
        decimals += d.digits.substr(static_cast<size_t>(std::max(0, d.pointAt)));
    }
    if (static_cast<int>(decimals.size()) < p.minDecimals) decimals.resize(static_cast<size_t>(p.minDecimals), '0');

    const bool negative = value < 0 && !d.digits.empty();
    return (negative ? "-" : "") + integer + (decimals.empty() ? "" : "." + decimals);
}
