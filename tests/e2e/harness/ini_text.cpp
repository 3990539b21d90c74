/*
 * Reads and writes settings files as raw bytes and looks up values in their text. Files are opened
 * in binary mode, so line ends and a byte-order mark pass through unchanged; Utf16File and
 * TextOfUtf16File convert between such bytes and UTF-8. IniValue works on text already in memory:
 * it takes the lines from IniLines and tracks which section it is in until the key turns up.
 */
#include "harness/ini_text.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "harness/text.h"

namespace e2e {

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    // With both ends given, names of different lengths compare unequal. The casts matter because
    // std::tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::string> ReadFileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileText(const std::filesystem::path& file, std::string_view text)
{
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

std::string Utf16File(std::string_view utf8)
{
    std::string bytes = "\xFF\xFE";
    for (const wchar_t c : FromUtf8(utf8)) {
        // Low byte first: the code unit 0x20AC is written as AC 20.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

std::optional<std::string> TextOfUtf16File(std::string_view bytes)
{
    if (!bytes.starts_with("\xFF\xFE"))
        return std::nullopt;
    std::wstring text;
    // Starts behind the two bytes of the mark; an odd byte at the end is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return ToUtf8(text);
}

std::vector<std::string> IniLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

std::optional<std::string> IniValue(std::string_view text, std::string_view section,
                                    std::string_view key)
{
    bool inSection = false;
    for (const std::string& line : IniLines(text)) {
        const std::string_view trimmed = Trimmed(line);
        // The size check keeps a lone bracket from counting as a header and the length passed to
        // substr from wrapping below zero.
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            inSection = SameName(Trimmed(trimmed.substr(1, trimmed.size() - 2)), section);
            continue;
        }
        // Only the first equals sign divides the line, so "Key=a=b" gives "a=b".
        const auto equals = trimmed.find('=');
        if (inSection && equals != std::string_view::npos &&
            SameName(Trimmed(trimmed.substr(0, equals)), key)) {
            // The first match wins, and a key with nothing after the equals sign gives an empty
            // string, not the nothing of an absent key.
            return std::string(Trimmed(trimmed.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

}  // namespace e2e
