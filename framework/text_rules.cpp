#include "framework/text_rules.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsCSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

size_t SkipSpace(std::wstring_view text, size_t i)
{
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    return i;
}

// A number's text, which is ASCII, into the number's own buffer.
NumberText FromChars(const char* first, const char* last)
{
    NumberText text;
    for (const char* c = first; c != last && text.length + 1 < text.chars.size(); ++c)
        text.chars[text.length++] = static_cast<wchar_t>(*c);
    text.chars[text.length] = L'\0';
    return text;
}

}  // namespace

void ToLocaleDecimalPoint(std::string& number)
{
    const char* point = std::localeconv()->decimal_point;
    if (point && point[0] != '\0' && point[0] != '.' && point[1] == '\0')
        std::replace(number.begin(), number.end(), '.', point[0]);
}

NumberText FormatInt(int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return FromChars(buffer, result.ptr);
}

NumberText FormatDouble(double value)
{
    // printf's %g, always with '.': a DLL in the process could set the C runtime's
    // locale. With mingw-w64 the C++ library brings its own exact printf rather than
    // msvcrt.dll's. Not to_chars: for floating point it links over 170 KB of tables.
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.15g", value);
    const size_t used = length < 0 ? 0 : std::min(static_cast<size_t>(length), sizeof buffer - 1);
    std::replace(buffer, buffer + used, ',', '.');
    return FromChars(buffer, buffer + used);
}

std::optional<int32_t> ParseInt(std::wstring_view text)
{
    size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    if (i >= text.size() || !IsDigit(text[i]))
        return std::nullopt;

    // Accumulated as a negative number, which has room for INT32_MIN.
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 - (text[i] - L'0');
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

std::optional<double> ParseDouble(std::wstring_view text)
{
    size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    // strtod would also take a second sign, spaces, "inf" and "nan", and
    // hexadecimal digits after "0x".
    if (i >= text.size() || !(IsDigit(text[i]) || text[i] == L'.'))
        return std::nullopt;
    if (text[i] == L'0' && i + 1 < text.size() && (text[i + 1] == L'x' || text[i + 1] == L'X'))
        return std::nullopt;
    // strtod reads chars: the number's characters, up to the first that is
    // not ASCII, which no number holds.
    size_t end = i;
    while (end < text.size() && text[end] > 0 && text[end] < 0x80)
        ++end;
    std::string number(text.begin() + static_cast<ptrdiff_t>(i),
                       text.begin() + static_cast<ptrdiff_t>(end));
    // Not from_chars: its tables of powers would be a tenth of the program.
    ToLocaleDecimalPoint(number);
    char* parsed = nullptr;
    errno = 0;
    const double value = std::strtod(number.c_str(), &parsed);
    const bool lost = errno == ERANGE && (value == 0.0 || std::isinf(value));
    if (parsed == number.c_str() || lost || !std::isfinite(value))
        return std::nullopt;
    const size_t read = i + static_cast<size_t>(parsed - number.c_str());
    if (SkipSpace(text, read) != text.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::wstring ReplacePlaceholders(std::wstring_view pattern, std::wstring_view first,
                                 std::wstring_view second)
{
    std::wstring text;
    text.reserve(pattern.size() + first.size() + second.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == L'%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == L'1' || pattern[i + 1] == L'2')) {
            text += pattern[i + 1] == L'1' ? first : second;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::wstring FileTitle(std::wstring_view path)
{
    const size_t separator = path.find_last_of(L"\\/:");
    std::wstring_view name =
        separator == std::wstring_view::npos ? path : path.substr(separator + 1);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::wstring(name);
}
