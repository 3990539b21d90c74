#pragma once
// The platform-free core's texts on Windows. The core holds its texts as
// UTF-16, as the platform does (wchar_t is 16 bits there): the same code units
// pass both ways, copied, with nothing converted on the way. Its settings'
// section and key names are ASCII.

#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide text is UTF-16");

inline std::wstring ToWide(std::u16string_view text)
{
    return std::wstring(text.begin(), text.end());
}

inline std::u16string FromWide(std::wstring_view text)
{
    return std::u16string(text.begin(), text.end());
}

// A name of the core's, ASCII, as a wide text.
inline std::wstring WideName(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}
