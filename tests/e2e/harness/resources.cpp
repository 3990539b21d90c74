/*
 * Loads an executable as data and turns its dialog templates and string tables of one language
 * into UTF-8 texts. The module handle taken by the constructor serves each lookup until the
 * destructor frees it; what the lookups return are copies. Both pass the raw bytes to one
 * bounds-checked reader whose failure sticks, so the parsing runs on without a check at each step
 * and asks at the end whether all reads stayed inside the resource.
 */
#include "harness/resources.h"

#include <cstring>

#include "harness/pxtape_app.h"
#include "harness/text.h"

namespace e2e {

namespace {

// Reads a resource's words in order; a read beyond its end gives zeros and marks it bad.
class WordReader {
public:
    WordReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    bool Good() const { return m_good; }

    WORD Word()
    {
        WORD value = 0;
        Copy(&value, sizeof value);
        return value;
    }
    DWORD DoubleWord()
    {
        DWORD value = 0;
        Copy(&value, sizeof value);
        return value;
    }
    // A skip beyond the end stops at m_size, and Good() then stays false; landing exactly on the
    // end is still good.
    void Skip(size_t bytes)
    {
        if (m_at + bytes > m_size)
            m_good = false;
        m_at = m_good ? m_at + bytes : m_size;
    }
    // Offset 10 skips 2 bytes and offset 12 skips none: the outer remainder turns a full 4 into 0.
    void AlignToDoubleWord() { Skip((4 - m_at % 4) % 4); }

    // A NUL-terminated UTF-16 text.
    std::wstring Text()
    {
        std::wstring text;
        // A failed read also gives 0, so a text without its NUL ends at the resource's end.
        for (WORD c = Word(); m_good && c != 0; c = Word())
            text.push_back(static_cast<wchar_t>(c));
        return text;
    }
    // A name or an ordinal (0xFFFF and a number): the text, or nothing for an ordinal.
    std::optional<std::wstring> TextOrOrdinal()
    {
        WORD first = 0;
        // Looks at the first word without moving, since for a text it is already the first
        // character that Text() must read.
        if (m_at + sizeof first <= m_size)
            std::memcpy(&first, m_data + m_at, sizeof first);
        if (first == 0xFFFF) {
            Skip(2 * sizeof(WORD));
            return std::nullopt;
        }
        return Text();
    }

private:
    void Copy(void* value, size_t bytes)
    {
        if (m_at + bytes > m_size) {
            m_good = false;
            m_at = m_size;
            return;
        }
        std::memcpy(value, m_data + m_at, bytes);
        m_at += bytes;
    }

    const BYTE* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_good = true;
};

// DLGTEMPLATE (DIALOG) or DLGTEMPLATEEX (DIALOGEX), as the resource compiler wrote it.
std::optional<DialogResource> ParseDialog(const BYTE* data, size_t size)
{
    WordReader in(data, size);
    const bool extended = in.Word() == 1 && in.Word() == 0xFFFF;
    // The test has used up one or two words, which in the plain form belong to the style, so
    // reading starts over.
    if (!extended)
        in = WordReader(data, size);
    DWORD style = 0;
    if (extended) {
        in.DoubleWord();  // help id
        in.DoubleWord();  // extended style
        style = in.DoubleWord();
    } else {
        style = in.DoubleWord();
        in.DoubleWord();  // extended style
    }
    const WORD count = in.Word();
    in.Skip(4 * sizeof(short));  // x, y, cx, cy
    in.TextOrOrdinal();          // menu
    in.TextOrOrdinal();          // class
    DialogResource dialog;
    dialog.caption = ToUtf8(in.Text());
    // The font fields exist only with this style bit; reading them without it would take the first
    // control for a font.
    if (style & DS_SETFONT) {
        in.Word();  // point size
        if (extended) {
            in.Word();   // weight
            in.Skip(2);  // italic, character set
        }
        in.Text();  // typeface
    }
    for (WORD i = 0; i < count && in.Good(); ++i) {
        // Each control starts at a multiple of four bytes from the template's start, whatever the
        // length of the texts before it.
        in.AlignToDoubleWord();
        DWORD id = 0;
        if (extended) {
            in.Skip(3 * sizeof(DWORD));  // help id, extended style, style
            in.Skip(4 * sizeof(short));
            id = in.DoubleWord();
        } else {
            in.Skip(2 * sizeof(DWORD));
            in.Skip(4 * sizeof(short));
            id = in.Word();
        }
        in.TextOrOrdinal();  // class
        const std::optional<std::wstring> title = in.TextOrOrdinal();
        in.Skip(in.Word());  // creation data
        // A title that is an ordinal is left out, an empty text is kept. An id of -1 becomes 65535
        // in both forms.
        if (title)
            dialog.controls.push_back({static_cast<int>(id & 0xFFFF), ToUtf8(*title)});
    }
    if (!in.Good())
        return std::nullopt;
    return dialog;
}

}  // namespace

ProgramResources::ProgramResources(const std::filesystem::path& exe, LANGID language)
    : m_module(LoadLibraryExW(exe.c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)),
      m_language(language)
{
    if (!m_module)
        throw HarnessError("the resources of " + ToUtf8(exe.wstring()) + " cannot be read");
}

ProgramResources::~ProgramResources()
{
    FreeLibrary(m_module);
}

std::optional<DialogResource> ProgramResources::Dialog(int id) const
{
    const HRSRC found = FindResourceExW(m_module, RT_DIALOG, MAKEINTRESOURCEW(id), m_language);
    if (!found)
        return std::nullopt;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(m_module, found)));
    if (!data)
        return std::nullopt;
    return ParseDialog(data, SizeofResource(m_module, found));
}

std::optional<std::string> ProgramResources::String(UINT id) const
{
    // Strings come in blocks of sixteen, each a length and its UTF-16 characters.
    const HRSRC found =
        FindResourceExW(m_module, RT_STRING, MAKEINTRESOURCEW((id >> 4) + 1), m_language);
    if (!found)
        return std::nullopt;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(m_module, found)));
    if (!data)
        return std::nullopt;
    WordReader in(data, SizeofResource(m_module, found));
    // Id 103 is entry 7 of block 7, so seven entries are passed over, each by its length in
    // characters times two bytes.
    for (UINT i = 0; i < (id & 15); ++i)
        in.Skip(in.Word() * sizeof(WORD));
    const WORD length = in.Word();
    std::wstring text;
    for (WORD i = 0; i < length; ++i)
        text.push_back(static_cast<wchar_t>(in.Word()));
    // An id without a string has length 0 in its block, so an empty text means there is none.
    if (!in.Good() || text.empty())
        return std::nullopt;
    return ToUtf8(text);
}

}  // namespace e2e
