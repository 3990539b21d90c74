// The settings file as the user would read it in an editor.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

std::optional<std::string> ReadFileText(const std::filesystem::path& file);
bool WriteFileText(const std::filesystem::path& file, std::string_view text);

// A file of UTF-16 little-endian text with its byte-order mark, as Notepad saves
// "Unicode", from UTF-8 text; and the UTF-8 text of such a file, nothing for another file.
std::string Utf16File(std::string_view utf8);
std::optional<std::string> TextOfUtf16File(std::string_view bytes);

// The non-empty lines, without their line ends: "[ZoomDlg]", "DlgX=10", ... in file order.
std::vector<std::string> IniLines(std::string_view text);

// The value of `key` in `section` (names match without regard to case, as the
// platform's profile functions match them); nothing if there is no such key.
std::optional<std::string> IniValue(std::string_view text, std::string_view section,
                                    std::string_view key);

}  // namespace e2e
