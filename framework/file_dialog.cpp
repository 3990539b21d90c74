#include "framework/file_dialog.h"

#include <commdlg.h>

#include <vector>

#include "framework/system_library.h"

std::optional<std::wstring> AskSaveFileName(HWND owner, const std::wstring& filter,
                                            const wchar_t* defaultExtension,
                                            const std::wstring& initialName)
{
    static const auto getSaveFileName =
        SystemFunction<decltype(::GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    if (!getSaveFileName)
        return std::nullopt;
    // The dialog reads the filter as strings one after another, two nulls at the end.
    std::wstring filters = filter;
    for (wchar_t& c : filters) {
        if (c == L'|')
            c = L'\0';
    }
    filters.push_back(L'\0');
    // Room for every path the file system takes.
    std::vector<wchar_t> file(32768, L'\0');
    initialName.copy(file.data(), file.size() - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = defaultExtension;
    // The program asks itself before it replaces a file; the working folder stays.
    dialog.Flags =
        OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
    if (!getSaveFileName(&dialog))
        return std::nullopt;
    return std::wstring(file.data());
}
