#include "framework/file_write.h"

#include <windows.h>

#include <algorithm>

namespace {

bool WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 24));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

bool WriteFileReplacing(const std::wstring& path, std::string_view bytes)
{
    const size_t separator = path.find_last_of(L"\\/");
    const std::wstring folder =
        separator == std::wstring::npos ? L"." : path.substr(0, separator + 1);
    wchar_t temporary[MAX_PATH] = {};
    // Creates the file, under a name no other file in the folder has.
    if (!::GetTempFileNameW(folder.c_str(), L"pxt", 0, temporary))
        return false;
    const HANDLE file = ::CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = file != INVALID_HANDLE_VALUE;
    if (written) {
        // On the disk before it takes the old file's place.
        written = WriteAll(file, bytes) && ::FlushFileBuffers(file);
        written = ::CloseHandle(file) && written;
    }
    if (written)
        written = ::MoveFileExW(temporary, path.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!written)
        ::DeleteFileW(temporary);
    return written;
}
