#pragma once
// The common Save As dialog. Like every common dialog it is no import of the
// executable: comdlg32 is loaded from the system folder when first needed.

#include <windows.h>

#include <optional>
#include <string>

// Asks the user for a file to save to, owned by `owner`, starting on
// `initialName` (empty for none). `filter` pairs names and patterns with '|'
// after each ("PNG picture (*.png)|*.png|"); `defaultExtension` (without the
// dot) is added to a name typed without one. The path chosen; none when the
// user cancelled or the dialog could not run.
std::optional<std::wstring> AskSaveFileName(HWND owner, const std::wstring& filter,
                                            const wchar_t* defaultExtension,
                                            const std::wstring& initialName);
