#pragma once
// Number text as <charconv> writes and reads it, on every standard library
// the game is built with. The saved money, the money shown and the numbers
// of scripts and tables go through here, so the same number must give the
// same text, and the same text the same number, in the browser as on the
// desktop: a save moves between them, and the balancing tool's reports are
// compared byte for byte.
//
// Where the standard library has the floating-point conversions (libstdc++)
// these call them. Where it does not (the libc++ of emscripten) they are the
// ones in `portable`, which give the same text and the same values: the
// shortest text that reads back as the value, the exact digits of a whole
// number in fixed notation, and an out-of-range read that leaves the value
// alone. `portable` is built everywhere, so that the native tests can hold it
// to the standard library.
//
// The integer conversions are <charconv>'s own on every library; they are
// here too so that a caller needs one header.

#include <charconv>
#include <system_error>
#include <type_traits>

namespace compat {

// The shortest text that reads back as `value` (fixed or scientific,
// whichever is shorter; fixed on a tie), as std::to_chars(first, last, value).
std::to_chars_result ToChars(char* first, char* last, double value);
// The shortest text in `format` that reads back as `value` (general: fixed
// from 10^-4 up to below 10^6, else scientific, as printf's %g decides).
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format);
// `precision` digits after the point in `format` (fixed or scientific), rounded to nearest.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
// The decimal text at `first` ("-" allowed, "+" not; "inf", "nan"), as
// std::from_chars with chars_format::general.
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
std::to_chars_result ToChars(char* first, char* last, T value, int base = 10) {
    return std::to_chars(first, last, value, base);
}
template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
std::from_chars_result FromChars(const char* first, const char* last, T& value, int base = 10) {
    return std::from_chars(first, last, value, base);
}

namespace portable {
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace portable

// Whether ToChars and FromChars above are the standard library's.
bool UsesStandardFloatCharconv();

}  // namespace compat
