#pragma once
// What the user's locale says about writing numbers.

#include <windows.h>

#include <string>

#include "ui/core_text.h"

// The decimal point as the user's locale writes it (Control Panel's "Decimal
// symbol"); "." when it cannot be read.
inline std::u16string UserDecimalPoint()
{
    wchar_t symbol[8] = {};
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 8) <= 1)
        return u".";
    return FromWide(symbol);
}
