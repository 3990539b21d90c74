// The program's texts as its resources hold them in one language, read from the
// executable as data: what a window of the program should show, to compare with what
// it does show.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A dialog template's caption and the texts of its controls (UTF-8), in template order.
struct DialogResource {
    struct Control {
        int id;  // the low 16 bits, as GetDlgCtrlID gives them for either template form
        std::string text;
    };
    std::string caption;
    std::vector<Control> controls;  // those with a text of their own (not an icon's number)
};

class ProgramResources {
public:
    // Throws HarnessError when the executable cannot be read.
    ProgramResources(const std::filesystem::path& exe, LANGID language);
    ~ProgramResources();
    ProgramResources(const ProgramResources&) = delete;
    ProgramResources& operator=(const ProgramResources&) = delete;

    // Nothing when there is no such resource in the language.
    std::optional<DialogResource> Dialog(int id) const;
    std::optional<std::string> String(UINT id) const;

private:
    HMODULE m_module;
    LANGID m_language;
};

}  // namespace e2e
