#pragma once
// Where the settings file is and how the profile functions are to reach it.
// Paths are UTF-16 text as the wide-character API takes them, so a folder
// may hold any character, whatever the ANSI code page.

#include <cstddef>
#include <string>
#include <string_view>

// The settings file of an executable: its own path with the extension
// replaced by ".ini" (appended when it has none). An empty module path,
// which stands for a failed lookup, gives an empty path: there is no file
// the settings could belong to.
std::wstring IniPathForModule(std::wstring_view modulePath);

// The file a save builds beside the settings file `iniPath` before it takes
// that file's place: the same name with ".tmp" added. It ends in no ".ini", so
// no copy of the program reads it as its settings, and it is never the
// executable (whose last extension would have to be ".ini.tmp"). Empty for an
// empty path.
std::wstring SaveCopyPath(std::wstring_view iniPath);

// The "\\?\" form of a full path, which the wide file functions take at any
// length; empty for a relative path, which that form cannot express.
std::wstring LongPathForm(std::wstring_view path);

// The path to give the file functions for `path`: as it is up to MAX_PATH,
// beyond it in the "\\?\" form (as it is when it has none).
std::wstring FilePathForm(std::wstring_view path);

// The longest path the profile functions take as it is (MAX_PATH less the
// terminating NUL): they resolve the name into a buffer of MAX_PATH.
inline constexpr size_t kMaxProfilePath = 259;

// The path to give the profile functions for the settings file `iniPath` (a
// full path): the path itself when it fits; else the file's name in
// `shortFolder` (the short form of the file's folder; empty when there is
// none) when that fits; else, when `longPathsTaken`, the path in the "\\?\"
// form, which bypasses the length limit; else empty: no form reaches this
// file, and no other file may stand in for it.
std::wstring ProfilePathForm(std::wstring_view iniPath, std::wstring_view shortFolder,
                             bool longPathsTaken);
