/*
 * Keeps a settings file in memory as an ordered list of sections, each with its ordered keys. The
 * constructor picks the encoding from the byte-order mark, splits the text into lines and appends
 * what each one holds. Both readers look a key up with Find and pass its value through CopyEntry,
 * which imitates the copy into a fixed buffer; getInt then parses that copy. Writes change the
 * lists only, so later reads see them but the bytes given at the start stay as they were.
 */
#include "tests/unit/ini_file_profile.h"

#include <cstddef>
#include <string>
#include <utility>

namespace {

// CopyEntry takes one off for the NUL, which leaves 29 characters of an integer's value.
constexpr size_t kIntegerBuffer = 30;  // characters, the NUL included
constexpr size_t kTextBuffer = 65536;

bool IsProfileSpace(char16_t c)
{
    // writeString spells out this same set for the white space it strips, so the two must be
    // changed together.
    return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20;
}

std::u16string_view Trim(std::u16string_view text)
{
    // The result is a view into the caller's text and must not outlive it.
    while (!text.empty() && IsProfileSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsProfileSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::u16string UpToNul(std::u16string_view text)
{
    // Without a NUL, find gives npos and substr takes the whole text. Callers trim first, so white
    // space just before a NUL survives: "a \0b" becomes "a ".
    return std::u16string(text.substr(0, text.find(u'\0')));
}

char16_t FoldCase(char16_t c)
{
    // Folds ASCII letters only; accented letters must match exactly.
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameName(std::u16string_view stored, std::string_view wanted)
{
    if (stored.size() != wanted.size())
        return false;
    for (size_t i = 0; i < stored.size(); ++i) {
        // The cast keeps a byte above 0x7F positive: 0xE9 compares as U+00E9, not sign-extended to
        // 0xFFE9.
        if (FoldCase(stored[i]) != FoldCase(static_cast<unsigned char>(wanted[i])))
            return false;
    }
    return true;
}

std::u16string Widen(std::string_view ansi)
{
    std::u16string wide;
    for (const char c : ansi)
        wide.push_back(static_cast<unsigned char>(c));
    return wide;
}

// An odd last byte is dropped.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes 41 00 give U+0041 in little-endian order and U+4100 in big-endian order.
        text.push_back(
            static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return text;
}

std::u16string Decode(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return DecodeUtf8(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE"))
        return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return DecodeUtf16(bytes.substr(2), true);
    // UTF-8 without a mark lands here too, so a two-byte letter becomes two characters.
    return Widen(bytes);
}

// The value as the reader copies it into a buffer of `size` characters.
std::u16string CopyEntry(std::u16string_view value, size_t size)
{
    bool quoted = false;
    // The length check leaves a lone quote character as an ordinary value.
    if (value.size() > 1 && (value.front() == u'\'' || value.front() == u'"') &&
        value.back() == value.front()) {
        quoted = true;
        value.remove_prefix(1);
    }
    // The closing quote is still in value here. With a size of 30, 28 quoted digits are copied
    // along with it and lose only the quote. 29 digits fill the copy without it, yet one is still
    // dropped, leaving 28. With 30 digits the size test below fails and 29 remain.
    std::u16string copy(value.substr(0, size - 1));
    // The closing quote goes only when it was copied; when it just missed
    // the buffer the reader drops the last character it did copy.
    if (quoted && size >= value.size() && !copy.empty())
        copy.pop_back();
    return copy;
}

uint32_t ReadInteger(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] <= u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    uint32_t base = 10;
    // Two characters are needed for a prefix. "010" has none and reads as ten, while "0x" alone
    // leaves no digits and gives 0.
    if (text.size() - i >= 2 && text[i] == u'0') {
        const char16_t prefix = text[i + 1];
        base = prefix == u'x' ? 16 : prefix == u'o' ? 8 : prefix == u'b' ? 2 : 10;
        if (base != 10)
            i += 2;
    }
    uint32_t total = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        // 36 is beyond every base, so a character that is neither digit nor letter ends the
        // number. So does a digit too large for the base: "12a" gives 12.
        uint32_t digit = 36;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'Z')
            digit = c - u'A' + 10;
        else if (c >= u'a' && c <= u'z')
            digit = c - u'a' + 10;
        if (digit >= base)
            break;
        total = total * base + digit;
    }
    // Unsigned arithmetic wraps without undefined behaviour; "-1" becomes 0xFFFFFFFF, which getInt
    // casts to -1.
    return negative ? 0u - total : total;
}

}  // namespace

std::u16string DecodeUtf8(std::string_view bytes)
{
    std::u16string text;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
        const unsigned char lead = byte(i);
        size_t length = 0;
        char32_t code = 0;
        // The smallest code point that needs this length; anything lower is an overlong form.
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        }
        bool wellFormed = length > 0 && i + length <= bytes.size();
        for (size_t k = 1; wellFormed && k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                wellFormed = false;
            else
                code = (code << 6) | (byte(i + k) & 0x3F);
        }
        // Examples are E0 80 80, which decodes to 0 and is overlong, ED A0 80, which is the
        // surrogate U+D800, and F4 90 80 80, which is U+110000.
        if (wellFormed && (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            wellFormed = false;
        if (!wellFormed) {
            text.push_back(u'\uFFFD');
            // Moves on by one byte only, so a good character right after a broken lead byte is
            // still read.
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // For U+1F600 the offset is 0xF600, which gives the pair D83D DE00.
            text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return text;
}

IniFileProfile::IniFileProfile(std::string_view bytes)
{
    const std::u16string text = Decode(bytes);
    // This unnamed section must come first: keys go to m_sections.back(), which needs an element
    // before any header is met.
    m_sections.push_back({});
    // Points at the last key kept in the current section. It is set again after each push_back,
    // which may move the keys, and cleared at each header.
    const Key* previous = nullptr;
    size_t next = 0;
    while (next < text.size()) {
        const size_t start = next;
        while (next < text.size() && text[next] != u'\n' && text[next] != u'\r')
            ++next;
        const std::u16string_view raw(text.data() + start, next - start);
        while (next < text.size() && (text[next] == u'\n' || text[next] == u'\r'))
            ++next;

        const std::u16string_view line = Trim(raw);
        if (line.empty())
            continue;

        if (line.front() == u'[') {
            // Searching from the end makes "[a]b]" the section "a]b"; whatever follows the last
            // bracket is ignored.
            const size_t close = line.rfind(u']');
            if (close != std::u16string_view::npos) {
                m_sections.push_back({UpToNul(Trim(line.substr(1, close - 1))), {}});
                previous = nullptr;
                continue;
            }
        }

        Key key;
        // The first '=' divides the line, so "a=b=c" is key "a" with value "b=c".
        const size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos) {
            key.name = UpToNul(line);
        } else {
            key.name = UpToNul(Trim(line.substr(0, equals)));
            key.value = UpToNul(Trim(line.substr(equals + 1)));
        }
        // Of a run of lines with no name only the first is kept.
        if (!key.name.empty() || !previous || !previous->name.empty()) {
            std::vector<Key>& keys = m_sections.back().keys;
            keys.push_back(std::move(key));
            previous = &keys.back();
        }
    }
}

// The pointer leads into m_sections, so a write may invalidate it.
const IniFileProfile::Key* IniFileProfile::Find(const char* section, const char* key) const
{
    for (const Section& s : m_sections) {
        if (!SameName(s.name, section))
            continue;
        for (const Key& k : s.keys) {
            if (SameName(k.name, key))
                return &k;
        }
        // Stops even though a later section may have the same name and hold the key.
        return nullptr;
    }
    return nullptr;
}

int32_t IniFileProfile::getInt(const char* section, const char* key, int32_t defaultValue)
{
    const Key* found = Find(section, key);
    const std::u16string copy =
        found && found->value ? CopyEntry(*found->value, kIntegerBuffer) : u"";
    // A missing key, a key without '=' and an empty pair of quotes all end here.
    if (copy.empty())
        return defaultValue;
    return static_cast<int32_t>(ReadInteger(copy));
}

std::u16string IniFileProfile::getString(const char* section, const char* key)
{
    const Key* found = Find(section, key);
    // The caller cannot tell a missing key from an empty value.
    if (!found || !found->value)
        return {};
    return CopyEntry(*found->value, kTextBuffer);
}

bool IniFileProfile::writeInt(const char* section, const char* key, int32_t value)
{
    return writeString(section, key, Widen(std::to_string(value)));
}

bool IniFileProfile::writeString(const char* section, const char* key, std::u16string_view text)
{
    std::u16string value(text);
    // For a text of nothing but white space the search gives npos and everything is erased.
    // Trailing white space and quotes are stored, though getString will take off a matching pair
    // of quotes.
    value.erase(0, value.find_first_not_of(u" \t\n\v\f\r\x1A"));
    for (Section& s : m_sections) {
        if (!SameName(s.name, section))
            continue;
        for (Key& k : s.keys) {
            if (SameName(k.name, key)) {
                k.value = std::move(value);
                return true;
            }
        }
        s.keys.push_back({Widen(key), std::move(value)});
        return true;
    }
    m_sections.push_back({Widen(section), {{Widen(key), std::move(value)}}});
    return true;
}

std::string Utf16File(std::u16string_view text, bool bigEndian)
{
    // Neither mark contains a zero byte, so building the string from a literal keeps both bytes.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    }
    return bytes;
}
