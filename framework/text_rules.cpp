#include "framework/text_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace {

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t SkipSpace(std::string_view text, size_t i)
{
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    return i;
}

}  // namespace

NumberText FormatInt(int32_t value)
{
    NumberText text;
    const auto result =
        std::to_chars(text.chars.data(), text.chars.data() + text.chars.size() - 1, value);
    text.length = static_cast<size_t>(result.ptr - text.chars.data());
    text.chars[text.length] = '\0';
    return text;
}

NumberText FormatDouble(double value)
{
    // printf's %g, always with '.': a DLL in the process could set the C runtime's
    // locale. With mingw-w64 the C++ library brings its own exact printf rather than
    // msvcrt.dll's. Not to_chars: for floating point it links over 170 KB of tables.
    NumberText text;
    const int length = std::snprintf(text.chars.data(), text.chars.size(), "%.15g", value);
    text.length = length < 0 ? 0 : std::min(static_cast<size_t>(length), text.chars.size() - 1);
    text.chars[text.length] = '\0';
    std::replace(text.chars.begin(), text.chars.begin() + text.length, ',', '.');
    return text;
}

std::optional<int32_t> ParseInt(std::string_view text)
{
    size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !IsDigit(text[i]))
        return std::nullopt;

    // Accumulated as a negative number, which has room for INT32_MIN.
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 - (text[i] - '0');
        if (value < INT32_MIN)
            return std::nullopt;
    }
    if (SkipSpace(text, i) != text.size())
        return std::nullopt;
    if (!negative) {
        if (-value > INT32_MAX)
            return std::nullopt;
        value = -value;
    }
    return static_cast<int32_t>(value);
}

std::optional<double> ParseDouble(std::string_view text)
{
    size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars would also take a second sign, "inf" and "nan".
    if (i >= text.size() || !(IsDigit(text[i]) || text[i] == '.'))
        return std::nullopt;

    double value = 0.0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    if (SkipSpace(text, static_cast<size_t>(result.ptr - text.data())) != text.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::string ReplacePlaceholders(std::string_view pattern, std::string_view first,
                                std::string_view second)
{
    std::string text;
    text.reserve(pattern.size() + first.size() + second.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            text += pattern[i + 1] == '1' ? first : second;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

size_t FittingLength(std::string_view text, size_t maxBytes, LeadByteTest isLeadByte)
{
    size_t length = 0;
    while (length < text.size()) {
        const bool pair =
            isLeadByte(static_cast<unsigned char>(text[length])) && length + 1 < text.size();
        const size_t next = length + (pair ? 2 : 1);
        if (next > maxBytes)
            break;
        length = next;
    }
    return length;
}

std::string FileTitle(std::string_view path)
{
    const size_t separator = path.find_last_of("\\/:");
    std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}
