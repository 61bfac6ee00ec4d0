// Floating-point numbers to and from text in the "C" locale, with std::from_chars's and
// std::to_chars's rules (no leading space or '+', no hex prefix, the end pointer at the first
// character not taken; the shortest text that reads back the same), whatever the standard library
// offers: the native calls where it has them for floating point, strtod and snprintf where it does
// not (the browser build's library has the integer forms only).
#pragma once

#include <charconv>

namespace engine {

// Parses a float at [first, last) like std::from_chars with the given format.
std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format format = std::chars_format::general);
// The same for a double.
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general);

// Writes a float like std::to_chars: the shortest text that reads back the same value.
std::to_chars_result ToChars(char* first, char* last, float value);
// The same in the given format (fixed: no exponent).
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format);
// The same with a precision, as printf's %g, %f or %e would write it.
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision);

}  // namespace engine
