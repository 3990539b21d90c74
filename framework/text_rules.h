#pragma once
// The text forms of dialog data exchange and the other small text rules of
// the class library. Free of window code, so they are tested natively.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A number as text in a buffer of its own, NUL-terminated, so that showing a
// value needs no heap allocation.
struct NumberText {
    std::array<char, 32> chars{};
    size_t length = 0;

    const char* c_str() const { return chars.data(); }
    std::string_view view() const { return {chars.data(), length}; }
};

// Signed decimal text.
NumberText FormatInt(int32_t value);

// The C library's "%.15g": at most 15 significant digits, no trailing zeros,
// exponent form below 1e-4 and from 1e15 up.
NumberText FormatDouble(double value);

// Optional white space, an optional sign, at least one digit, then white
// space only. Empty when the text is no such number or leaves the 32-bit range.
std::optional<int32_t> ParseInt(std::string_view text);

// A decimal floating-point number as strtod reads it in the C locale
// (optional white space, sign, digits with an optional point, an optional
// exponent), followed by white space only. Infinities, NaNs, hexadecimal
// forms and values beyond the range of a double give an empty result.
std::optional<double> ParseDouble(std::string_view text);

// `pattern` with each "%1" replaced by `first` and each "%2" by `second`.
std::string ReplacePlaceholders(std::string_view pattern, std::string_view first,
                                std::string_view second);

using LeadByteTest = bool (*)(unsigned char byte);

// The length of the longest leading part of `text` that fits in `maxBytes`
// without splitting a double-byte character (a lead byte and the byte after it).
size_t FittingLength(std::string_view text, size_t maxBytes, LeadByteTest isLeadByte);

// The file name of `path` without its directory and without its last
// extension: "C:\Tools\ruler.old.exe" gives "ruler.old".
std::string FileTitle(std::string_view path);
