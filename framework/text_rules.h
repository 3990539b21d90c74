#pragma once
// The text forms of dialog data exchange and the other small text rules of
// the class library. Free of window code, so they are tested natively. Texts
// are wide, as the windows take them; the numbers' own characters are ASCII.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A number as text in a buffer of its own, NUL-terminated, so that showing a
// value needs no heap allocation.
struct NumberText {
    std::array<wchar_t, 32> chars{};
    size_t length = 0;

    const wchar_t* c_str() const { return chars.data(); }
    std::wstring_view view() const { return {chars.data(), length}; }
};

// Signed decimal text.
NumberText FormatInt(int32_t value);

// The C library's "%.15g": at most 15 significant digits, no trailing zeros,
// exponent form below 1e-4 and from 1e15 up.
NumberText FormatDouble(double value);

// Optional white space, an optional sign, at least one digit, then white
// space only. Empty when the text is no such number or leaves the 32-bit range.
// Digits, signs and spaces are those of ASCII.
std::optional<int32_t> ParseInt(std::wstring_view text);

// A decimal floating-point number as strtod reads it in the C locale
// (optional white space, sign, digits with an optional point, an optional
// exponent), followed by white space only. Infinities, NaNs, hexadecimal
// forms and values beyond the range of a double give an empty result.
std::optional<double> ParseDouble(std::wstring_view text);

// Turns the "." of a number written for strtod or strtof into the decimal point
// of the C runtime's locale, which they read and which a DLL in the process
// could set.
void ToLocaleDecimalPoint(std::string& number);

// `pattern` with each "%1" replaced by `first` and each "%2" by `second`.
std::wstring ReplacePlaceholders(std::wstring_view pattern, std::wstring_view first,
                                 std::wstring_view second);

// The file name of `path` without its directory and without its last
// extension: "C:\Tools\ruler.old.exe" gives "ruler.old".
std::wstring FileTitle(std::wstring_view path);
