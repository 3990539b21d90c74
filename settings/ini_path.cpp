/*
 * Derives the settings file's path from the executable's and rewrites paths into forms the system
 * calls accept at their length. It works on text alone: the caller supplies the short folder and
 * says whether long paths are taken. Paths of up to kMaxProfilePath characters pass both form
 * functions unchanged. For longer ones both can turn to LongPathForm; when that has no form,
 * FilePathForm returns its input, ProfilePathForm nothing.
 */
#include "settings/ini_path.h"

namespace {

constexpr std::wstring_view kExtension = L".ini";
constexpr std::wstring_view kSaveCopyExtension = L".tmp";
constexpr std::wstring_view kSeparators = L"\\/";
constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

size_t NameStart(std::wstring_view path)
{
    const size_t separator = path.find_last_of(kSeparators);
    return separator == std::wstring_view::npos ? 0 : separator + 1;
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

}  // namespace

// It takes no '/' and no "." or ".." steps: the module path holds none of the
// latter, the former are turned round.
std::wstring LongPathForm(std::wstring_view path)
{
    if (path.substr(0, kLongPrefix.size()) == kLongPrefix)
        return std::wstring(path);

    std::wstring form;
    // The separator after the colon is required: "C:a" depends on the drive's current folder, so
    // it gets no long form.
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2])) {
        form = kLongPrefix;
        form += path;
    } else if (path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
               !IsSeparator(path[2]) && path[2] != L'?' && path[2] != L'.') {
        // The prefix ends in a separator, so the path's leading two are dropped: "\\srv\share"
        // becomes "\\?\UNC\srv\share".
        form = kLongUncPrefix;
        form += path.substr(2);
    } else {
        return {};
    }
    // The system does not convert '/' in a path with this prefix, so it must be done here.
    for (wchar_t& c : form) {
        if (c == L'/')
            c = L'\\';
    }
    return form;
}

std::wstring IniPathForModule(std::wstring_view modulePath)
{
    if (modulePath.empty())
        return {};

    // Only a dot after the last separator starts an extension: one in a
    // folder name does not. (A drive such as "C:" holds no dot.)
    const size_t nameStart = NameStart(modulePath);
    // In "C:\a.b\tool" the dot is at 4 and the name starts at 7, so the whole path is the stem.
    const size_t dot = modulePath.find_last_of(L'.');
    const size_t stemEnd =
        dot != std::wstring_view::npos && dot >= nameStart ? dot : modulePath.size();

    std::wstring path(modulePath.substr(0, stemEnd));
    path += kExtension;
    return path;
}

std::wstring SaveCopyPath(std::wstring_view iniPath)
{
    if (iniPath.empty())
        return {};
    std::wstring path(iniPath);
    path += kSaveCopyExtension;
    return path;
}

std::wstring FilePathForm(std::wstring_view path)
{
    if (path.size() <= kMaxProfilePath)
        return std::wstring(path);
    std::wstring form = LongPathForm(path);
    return form.empty() ? std::wstring(path) : form;
}

std::wstring ProfilePathForm(std::wstring_view iniPath, std::wstring_view shortFolder,
                             bool longPathsTaken)
{
    if (iniPath.empty())
        return {};
    if (iniPath.size() <= kMaxProfilePath)
        return std::wstring(iniPath);

    const size_t nameStart = NameStart(iniPath);
    if (!shortFolder.empty() && nameStart > 0) {
        std::wstring inShortFolder(shortFolder);
        if (!IsSeparator(inShortFolder.back()))
            inShortFolder += L'\\';
        // Only the folder is shortened; the name stays long, so the length is checked again.
        inShortFolder += iniPath.substr(nameStart);
        if (inShortFolder.size() <= kMaxProfilePath)
            return inShortFolder;
    }
    return longPathsTaken ? LongPathForm(iniPath) : std::wstring();
}
