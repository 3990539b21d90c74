/*
 * Runs the Save As dialog until the user settles on names that may be written, then writes the
 * picture first and the table second. Outcomes travel as optionals: no names means the user
 * cancelled, and no file name after writing means that both files were written. Questions and
 * warnings go through one helper that puts file names into a string resource.
 */
#include "ui/overlay/board_files.h"

#include <cstdint>
#include <vector>

#include "framework/file_dialog.h"
#include "framework/file_write.h"
#include "framework/png_encoder.h"
#include "framework/text_rules.h"
#include "framework/win_app.h"
#include "res/resource.h"

namespace {

bool Exists(const std::wstring& path)
{
    // True for a directory as well as a file: only the attributes are read, nothing is opened.
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring FileName(const std::wstring& path)
{
    // Either separator counts, whichever comes last: C:\shots\a.png gives a.png, and a bare a.png
    // comes back whole.
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// A message of the program's with the names of files in it.
int Ask(HWND owner, UINT patternId, const std::wstring& first, const std::wstring& second,
        UINT type)
{
    const std::wstring text = ReplacePlaceholders(LoadResourceString(patternId), first, second);
    return ::MessageBoxW(owner, text.c_str(), GetAppName(), type);
}

// True when none of the files is there, or the user lets them be replaced.
bool MayReplace(HWND owner, const BoardFileNames& files)
{
    const bool picture = Exists(files.picture);
    const bool table = Exists(files.table);
    if (!picture && !table)
        return true;
    // No is the default button, so a hasty Enter replaces nothing.
    constexpr UINT kQuestion = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;
    if (picture && table)
        return Ask(owner, IDS_FILES_EXIST, FileName(files.picture), FileName(files.table),
                   kQuestion) == IDYES;
    return Ask(owner, IDS_FILE_EXISTS, FileName(picture ? files.picture : files.table), {},
               kQuestion) == IDYES;
}

}  // namespace

std::optional<BoardFileNames> AskWhereToSave(HWND owner)
{
    const std::wstring filter = LoadResourceString(IDS_SAVE_FILTER);
    std::wstring name;
    for (;;) {
        // The name is empty in the first round and holds the refused choice after that.
        const std::optional<std::wstring> chosen = AskSaveFileName(owner, filter, L"png", name);
        if (!chosen)
            return std::nullopt;
        const BoardFileNames files = BoardFileNamesFor(*chosen);
        if (MayReplace(owner, files))
            return files;
        name = *chosen;
    }
}

std::optional<std::wstring> WriteBoardFiles(const BoardFileNames& files, const PixelView& picture,
                                            std::string_view csv)
{
    const std::vector<uint8_t> png =
        EncodePng(picture.pixels, picture.width, picture.height, picture.stride);
    // An empty encoding counts as a failed write and leaves the picture file untouched; either
    // failure returns before the table is tried.
    if (png.empty() ||
        !WriteFileReplacing(files.picture, {reinterpret_cast<const char*>(png.data()), png.size()}))
        return files.picture;
    if (!WriteFileReplacing(files.table, csv))
        return files.table;
    return std::nullopt;
}

void ReportNotSaved(HWND owner, const std::wstring& file)
{
    Ask(owner, IDS_BOARD_NOT_SAVED, file, {}, MB_OK | MB_ICONWARNING);
}
