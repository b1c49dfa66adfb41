#pragma once
// Custom numeric patterns of the money text, written without the process
// locale: "#0", "#0.00", "##.#", "##.##", "##" and the like. Before the point
// '0' is a digit always shown and '#' one shown when needed; after it, '0'
// decimals are always shown and '#' decimals only when not zero. So "##.#"
// shows 1.5 as "1.5", 12 as "12" and 0.5 as ".5"; "##" shows 0 as "".
//
// The value is first taken to 15 significant digits, then rounded half away
// from zero at the last shown decimal: the decimal number a reader sees
// decides (1.005 with "#0.00" is "1.01"), not the binary fraction behind it.
// A value that rounds to zero carries no minus sign. Infinity and NaN, which
// have no digits, are "Infinity", "-Infinity" and "NaN" whatever the pattern.

#include <string>
#include <string_view>

std::string FormatNumber(double value, std::string_view pattern);
