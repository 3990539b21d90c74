#pragma once
// What the user's locale says about writing numbers.

#include <windows.h>

#include <string>

#include "framework/win_app.h"

// The decimal point as the user's locale writes it (Control Panel's "Decimal
// symbol"), as UTF-8; "." when it cannot be read.
inline std::string UserDecimalPoint()
{
    wchar_t symbol[8] = {};
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 8) <= 1)
        return ".";
    return ToUtf8(symbol);
}
