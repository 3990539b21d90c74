// A stand-in for a DLL that someone leaves beside a program or in the folder it is
// started from, under the name of a system library. The DLL-planting test copies it
// under many such names; if a process loads one, its entry appends the copy's own
// path to planted.log beside it, which proves that the copy ran. It runs under the
// loader lock and imports kernel32 only: no C runtime, nothing but file calls.
#include <windows.h>

namespace {

constexpr wchar_t kRecordName[] = L"planted.log";

void AppendRecord(HINSTANCE self)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;

    wchar_t record[MAX_PATH + sizeof kRecordName / sizeof kRecordName[0]];
    DWORD folderEnd = 0;
    for (DWORD i = 0; i < length; ++i) {
        record[i] = path[i];
        if (path[i] == L'\\')
            folderEnd = i + 1;
    }
    for (DWORD i = 0; kRecordName[i]; ++i)
        record[folderEnd + i] = kRecordName[i];
    record[folderEnd + sizeof kRecordName / sizeof kRecordName[0] - 1] = L'\0';

    HANDLE file = CreateFileW(record, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    // One line per load, in UTF-16 as the path comes.
    path[length] = L'\n';
    DWORD written = 0;
    WriteFile(file, path, (length + 1) * sizeof path[0], &written, nullptr);
    CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI PlantedEntry(HINSTANCE self, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        AppendRecord(self);
    return TRUE;
}
