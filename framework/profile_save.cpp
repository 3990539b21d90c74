#include "framework/profile_save.h"

#include <algorithm>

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

// The strings of a list as the profile functions return section names and
// sections: each NUL-terminated, a second NUL after the last. `read` fills a
// buffer of the size given and returns what they return, the size less 2
// when the list did not fit.
template <typename Read>
std::vector<std::wstring> ProfileList(Read read)
{
    constexpr size_t kLongestList = size_t{1} << 25;
    std::vector<wchar_t> buffer(4096);
    DWORD length = 0;
    for (;;) {
        length = read(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length + 2 < buffer.size() || buffer.size() >= kLongestList)
            break;
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::wstring> items;
    for (size_t start = 0; start < length;) {
        const std::wstring item(buffer.data() + start);
        start += item.size() + 1;
        items.push_back(item);
    }
    return items;
}

// Names as the profile functions match them: without regard to case.
bool SameName(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring KeyOf(const std::wstring& line)
{
    return line.substr(0, line.find(L'='));
}

std::optional<std::wstring> ValueOf(const std::vector<std::wstring>& lines, const std::wstring& key)
{
    for (const std::wstring& line : lines) {
        if (SameName(KeyOf(line), key)) {
            const size_t equals = line.find(L'=');
            return equals == std::wstring::npos ? std::wstring() : line.substr(equals + 1);
        }
    }
    return std::nullopt;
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
    if (!TrySoon(
            [&] { return ::CopyFileW(m_paths.file.c_str(), m_paths.copy.c_str(), FALSE) != FALSE; },
            HeldByAnother))
        return false;
    m_before = Sections();
    return true;
}

void CProfileSave::Wrote(std::wstring section, std::wstring key, std::optional<std::wstring> value)
{
    m_written.push_back({std::move(section), std::move(key), std::move(value)});
}

bool CProfileSave::Commit()
{
    // All three NULL: whatever the profile functions still hold of the copy
    // is written out (the call returns FALSE).
    ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, m_paths.copyProfile.c_str());
    if (!HoldsEverything() || !FlushToDisk(m_paths.copy))
        return false;
    m_placed = TrySoon(
        [&] {
            return ::MoveFileExW(m_paths.copy.c_str(), m_paths.file.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
        },
        HeldOrDenied);
    return m_placed;
}

std::vector<CProfileSave::Section> CProfileSave::Sections() const
{
    std::vector<Section> sections;
    const std::vector<std::wstring> names = ProfileList([&](wchar_t* buffer, DWORD size) {
        return ::GetPrivateProfileSectionNamesW(buffer, size, m_paths.copyProfile.c_str());
    });
    for (const std::wstring& name : names)
        sections.push_back({name, Lines(name)});
    return sections;
}

std::vector<std::wstring> CProfileSave::Lines(const std::wstring& section) const
{
    return ProfileList([&](wchar_t* buffer, DWORD size) {
        return ::GetPrivateProfileSectionW(section.c_str(), buffer, size,
                                           m_paths.copyProfile.c_str());
    });
}

bool CProfileSave::HoldsEverything() const
{
    // Wine's profile functions read the file anew before every key they write
    // and write all of it out again, and a write that fails on the way (a full
    // disk) is not reported: the next key then goes into what is left. So the
    // copy is read back: every key as written, every other line still there.
    std::vector<Section> now;
    const auto linesNow = [&](const std::wstring& name) -> const std::vector<std::wstring>& {
        for (const Section& section : now) {
            if (SameName(section.name, name))
                return section.lines;
        }
        return now.emplace_back(Section{name, Lines(name)}).lines;
    };
    for (const Written& written : m_written) {
        if (ValueOf(linesNow(written.section), written.key) != written.value)
            return false;
    }
    const auto overwritten = [&](const std::wstring& section, const std::wstring& line) {
        return std::any_of(m_written.begin(), m_written.end(), [&](const Written& written) {
            return SameName(written.section, section) && SameName(written.key, KeyOf(line));
        });
    };
    for (const Section& before : m_before) {
        const std::vector<std::wstring>& lines = linesNow(before.name);
        for (const std::wstring& line : before.lines) {
            if (!overwritten(before.name, line) &&
                std::find(lines.begin(), lines.end(), line) == lines.end())
                return false;
        }
    }
    return true;
}
