#pragma once
// The settings file saved in one step. The profile functions rewrite the whole
// file for every key they write (Wine's open it anew with CREATE_ALWAYS each
// time), so a save cut short by a kill, a crash or a power cut would leave the
// file cut short too. A save here lets them write into a copy of the file
// beside it instead, and one rename puts the finished copy in the file's
// place: the file is the old one or the new one, never a part of either.

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The settings file and the copy a save builds of it, in the forms each kind
// of call takes.
struct ProfileSavePaths {
    // As the file functions take them (the "\\?\" form beyond MAX_PATH).
    std::wstring file;
    std::wstring copy;
    // The copy as the profile functions take it; empty when no form reaches
    // it, and then nothing can be saved.
    std::wstring copyProfile;
};

class CProfileSave {
public:
    explicit CProfileSave(const ProfileSavePaths& paths) : m_paths(paths) {}
    // Removes the copy unless it has taken the file's place.
    ~CProfileSave();
    CProfileSave(const CProfileSave&) = delete;
    CProfileSave& operator=(const CProfileSave&) = delete;

    // Makes the copy: the file's bytes as they are, its encoding with them (no
    // copy while there is no file: the profile functions then make it as they
    // make a new file). A copy that a save cut short left behind goes first.
    // False when the file cannot be read or must not be replaced: a folder of
    // that name, a read-only file, a file another program holds.
    bool Begin();
    // Notes a key the profile functions were asked to write into the copy
    // (no value: to remove), for Commit to find there.
    void Wrote(std::wstring section, std::wstring key, std::optional<std::wstring> value);
    // Puts the copy in the file's place, once it holds every key noted and
    // every line the file held but for those, and is on the disk. False when
    // that cannot be done; the file then stays as it was.
    bool Commit();

private:
    struct Section {
        std::wstring name;
        // "key=value", or "key" for a line without '=', as the profile
        // functions list them.
        std::vector<std::wstring> lines;
    };
    struct Written {
        std::wstring section;
        std::wstring key;
        std::optional<std::wstring> value;
    };

    std::vector<Section> Sections() const;
    std::vector<std::wstring> Lines(const std::wstring& section) const;
    bool HoldsEverything() const;

    const ProfileSavePaths& m_paths;
    std::vector<Section> m_before;
    std::vector<Written> m_written;
    bool m_placed = false;
};
