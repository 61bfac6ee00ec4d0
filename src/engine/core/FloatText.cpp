/*
 * Converts floating-point numbers to and from text by one of two routes, chosen at build time.
 * With libc++, FromChars goes through strtod, and the ToChars overloads format into a local buffer
 * with snprintf and copy the result out through Put. With another library both directions go
 * straight to the std calls. Either way the caller gets a pointer into its own range and an error
 * code, and nothing is kept between calls.
 */
#include "engine/core/FloatText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace engine {

namespace {

#if defined(_LIBCPP_VERSION)
// std::from_chars's grammar on top of strtod: what strtod would take beyond it (space, '+', a hex
// prefix, an exponent in fixed format) is cut off before it sees the text.
template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value, std::chars_format format) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    // strtod needs a terminating null, which [first, last) need not have, so it reads a copy.
    // Offsets in the copy equal offsets from first, as cuts are made at the end alone.
    std::string text(first, last);
    // "0x1" is 0 followed by "x1" for from_chars.
    const size_t digits = static_cast<size_t>(p - first);
    // "-0x1" has digits == 1, so it is cut to "-0" and the returned pointer stops at the 'x'.
    if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        text.resize(digits + 1);
    if (format == std::chars_format::fixed) {
        // In fixed format "1e5" is cut to "1", and the returned pointer stops at the 'e'.
        const size_t e = text.find_first_of("eE");
        // "inf" and "nan" carry no exponent; only cut after a digit.
        if (e != std::string::npos && e > 0 && (std::isdigit(static_cast<unsigned char>(text[e - 1])) || text[e - 1] == '.'))
            text.resize(e);
    }
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    const T narrowed = static_cast<T>(parsed);
    // For a float, 1e39 narrows to infinity and 1e-60 to zero, so both are out of range although
    // strtod took them. value is not written then, while the pointer still moves past the number.
    if (errno == ERANGE || (parsed != 0 && narrowed == 0) ||
        (std::isfinite(parsed) && !std::isfinite(static_cast<double>(narrowed))))
        return {stop, std::errc::result_out_of_range};
    value = narrowed;
    return {stop, std::errc()};
}
#else
template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value, std::chars_format format) {
    return std::from_chars(first, last, value, format);
}
#endif

#if defined(_LIBCPP_VERSION)
std::to_chars_result Put(char* first, char* last, const char* text, int n) {
    // The size is checked before the copy, so nothing is written when the text does not fit. The
    // terminating null is not copied either.
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(n));
    return {first + n, std::errc()};
}

char Conversion(std::chars_format format) {
    return format == std::chars_format::fixed ? 'f' : format == std::chars_format::scientific ? 'e' : 'g';
}

// The fewest digits (printf's precision) whose text reads back as the same float.
std::to_chars_result Shortest(char* first, char* last, float value, char conversion) {
    char text[64];
    int n = 0;
    // %g treats precision 0 as 1, so its search starts at 1; %f and %e can print no decimals at
    // all. With 'g', 0.1f stops at once with "0.1".
    for (int precision = conversion == 'g' ? 1 : 0; precision <= 60; ++precision) {
        const char format[] = {'%', '.', '*', conversion, 0};
        n = std::snprintf(text, sizeof text, format, precision, static_cast<double>(value));
        // A NaN equals nothing, itself included, so a value that is not finite leaves after the
        // first pass.
        if (!std::isfinite(value) || std::strtof(text, nullptr) == value) break;
    }
    return Put(first, last, text, n);
}
#endif

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) {
#if defined(_LIBCPP_VERSION)
    return Shortest(first, last, value, 'g');
#else
    return std::to_chars(first, last, value);
#endif
}

std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
#if defined(_LIBCPP_VERSION)
    return Shortest(first, last, value, Conversion(format));
#else
    return std::to_chars(first, last, value, format);
#endif
}

std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
#if defined(_LIBCPP_VERSION)
    char text[128];
    const char pattern[] = {'%', '.', '*', Conversion(format), 0};
    return Put(first, last, text, std::snprintf(text, sizeof text, pattern, precision, static_cast<double>(value)));
#else
    return std::to_chars(first, last, value, format, precision);
#endif
}

std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format format) {
    return Parse(first, last, value, format);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format format) {
    return Parse(first, last, value, format);
}

}  // namespace engine
