#include "framework/profile_save.h"

#include <vector>

namespace {

// Another program may hold the file for a moment (a virus scanner, an
// indexer): a call it refuses for that is tried again for up to a second.
constexpr int kAttempts = 40;
constexpr DWORD kPauseMs = 25;

bool HeldByAnother(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Wine refuses a rename over a file that any handle holds open as denied
// access; Windows, over one that is being deleted.
bool HeldOrDenied(DWORD error)
{
    return HeldByAnother(error) || error == ERROR_ACCESS_DENIED;
}

template <typename Call>
bool TrySoon(Call call, bool (*mayPass)(DWORD error))
{
    for (int attempt = 1;; ++attempt) {
        if (call())
            return true;
        if (attempt == kAttempts || !mayPass(::GetLastError()))
            return false;
        ::Sleep(kPauseMs);
    }
}

// A list as the profile functions return section names and sections:
// NUL-terminated strings, a second NUL after the last. `read` fills a buffer
// of the size given and returns what they return, the size less 2 when the
// list did not fit.
template <typename Read>
std::wstring ProfileList(Read read)
{
    constexpr size_t kLongestList = size_t{1} << 25;
    std::vector<wchar_t> buffer(4096);
    for (;;) {
        const DWORD length = read(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length + 2 < buffer.size() || buffer.size() >= kLongestList)
            return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

// Every section of the file with every line in it, as the profile functions
// read them from `path`.
std::wstring ProfileText(const std::wstring& path)
{
    const std::wstring names = ProfileList([&](wchar_t* buffer, DWORD size) {
        return ::GetPrivateProfileSectionNamesW(buffer, size, path.c_str());
    });
    std::wstring text = names;
    for (size_t start = 0; start < names.size();) {
        const size_t end = names.find(L'\0', start);
        const std::wstring name = names.substr(start, end - start);
        text += ProfileList([&](wchar_t* buffer, DWORD size) {
            return ::GetPrivateProfileSectionW(name.c_str(), buffer, size, path.c_str());
        });
        start = end == std::wstring::npos ? names.size() : end + 1;
    }
    return text;
}

bool FlushToDisk(const std::wstring& path)
{
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = ::FlushFileBuffers(file) != FALSE;
    ::CloseHandle(file);
    return flushed;
}

void RemoveFile(const std::wstring& path)
{
    // A copy of a hidden or system file carries its attributes.
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path.c_str());
}

}  // namespace

CProfileSave::~CProfileSave()
{
    if (m_placed)
        return;
    // Let go of first: Wine would write out what it still holds of the copy
    // at some later call, and so make it again.
    if (!m_paths.copyProfile.empty())
        ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, m_paths.copyProfile.c_str());
    RemoveFile(m_paths.copy);
}

bool CProfileSave::Begin()
{
    if (m_paths.copyProfile.empty() || m_paths.file.empty() || m_paths.copy.empty())
        return false;
    RemoveFile(m_paths.copy);
    const DWORD attributes = ::GetFileAttributesW(m_paths.file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    // Wine renames over a read-only file wherever its folder may be written.
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        return false;
    return TrySoon(
        [&] { return ::CopyFileW(m_paths.file.c_str(), m_paths.copy.c_str(), FALSE) != FALSE; },
        HeldByAnother);
}

bool CProfileSave::Commit()
{
    // Wine's profile functions keep the file in memory and write all of it
    // out for every key, and a write that fails on the way (a full disk) is
    // not reported: what they held must be what the copy holds once they have
    // let go of it. All three NULL writes out and lets go (and returns FALSE).
    const std::wstring held = ProfileText(m_paths.copyProfile);
    ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, m_paths.copyProfile.c_str());
    if (ProfileText(m_paths.copyProfile) != held || !FlushToDisk(m_paths.copy))
        return false;
    m_placed = TrySoon(
        [&] {
            return ::MoveFileExW(m_paths.copy.c_str(), m_paths.file.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
        },
        HeldOrDenied);
    return m_placed;
}
