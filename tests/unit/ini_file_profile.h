#pragma once
// A settings file read from its bytes the way the platform's private-profile
// functions read it (Wine's, which the program runs under in the end-to-end
// tests), so that any file can be put through Settings::load natively:
//
// - A UTF-8 byte-order mark, or a UTF-16 one of either byte order, selects
//   that encoding; any other file is ANSI text.
// - Lines end at CR or LF; white space around a line, a name or a value is
//   dropped; a NUL ends the name or value it is in.
// - "[name]" opens a section, up to the last ']' of the line; a line that
//   starts with '[' and has no ']' is an ordinary line.
// - "name=value" is a key; a line without '=' is a key without a value,
//   which reads as absent. Keys before the first section belong to none.
// - Names match without regard to case. The first section of a name is the
//   only one searched, and the first of its keys of a name is the one read.
// - A value in matching single or double quotes is read without them.
// - An integer is read from the first 29 characters of the value: leading
//   white space and control characters skipped, an optional sign, a "0x",
//   "0o" or "0b" prefix (lower case only) for base 16, 8 or 2, then digits
//   up to the first that is not one, wrapping round in 32 bits. An empty
//   value gives the caller's default; a value without digits gives 0.
// - A text reads as the wide calls give it, with up to 65535 characters (the
//   application's largest buffer): ANSI bytes each as a character of its own.
//   A written text goes into the file as it is.
// - A write replaces the value of the key found, or adds the key at the end
//   of the first section of that name, or the section at the end of the file.
//
// ANSI bytes above 0x7F are taken as code points of their own: none of them
// is a digit, sign, space or line end to either reader, whatever the code
// page makes of it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

class IniFileProfile final : public ProfileStore {
public:
    explicit IniFileProfile(std::string_view bytes);

    int32_t getInt(const char* section, const char* key, int32_t defaultValue) override;
    std::u16string getString(const char* section, const char* key) override;
    bool writeInt(const char* section, const char* key, int32_t value) override;
    bool writeString(const char* section, const char* key, std::u16string_view text) override;

private:
    struct Key {
        std::u16string name;
        std::optional<std::u16string> value;
    };
    struct Section {
        std::u16string name;
        std::vector<Key> keys;
    };

    const Key* Find(const char* section, const char* key) const;

    // The first holds the keys before any section header; its name is empty.
    std::vector<Section> m_sections;
};

// UTF-8 bytes as the profile reads them: well-formed sequences become their code
// point (two units beyond the basic plane); every byte of a broken one becomes U+FFFD.
std::u16string DecodeUtf8(std::string_view bytes);

// The UTF-16 text of `text` with a byte-order mark, little-endian or
// big-endian, as an editor saves it.
std::string Utf16File(std::u16string_view text, bool bigEndian);
