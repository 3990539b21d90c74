// The settings file in the worst places: a folder in its way, a file locked or
// read-only, folder names outside the ANSI code page, paths beyond MAX_PATH, and
// values at the ends of the integer range. Whatever the case, the program starts,
// measures, ends with exit code 0, and either writes a file its own load rules accept
// or says once that it could not, touching nothing in its folder.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/ini_text.h"
#include "harness/measure_mode.h"
#include "harness/text.h"
#include "tests/original_keys.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kAppCaption[] = "Pxtape";
// The static text of a message box.
constexpr int kMessageTextId = 0xFFFF;
// The longest wait before the capture the program admits (ms), and room around it.
constexpr Millis kLongestWait{65535 + 15000};

// Every file and folder below `folder`, relative to it, sorted. Read through the
// folder's short form: the directory functions reach no deeper than MAX_PATH here.
std::vector<std::wstring> Tree(const fs::path& longFolder)
{
    wchar_t shortForm[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(longFolder.c_str(), shortForm, MAX_PATH);
    const fs::path folder = length > 0 && length < MAX_PATH ? fs::path(shortForm) : longFolder;
    std::vector<std::wstring> entries;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        entries.push_back(it->path().lexically_relative(folder).wstring());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string AsText(const std::vector<std::wstring>& entries)
{
    std::string text;
    for (const auto& entry : entries)
        text += (text.empty() ? "" : ", ") + ToUtf8(entry);
    return text;
}

std::wstring MessageText(HWND box)
{
    wchar_t text[4096] = {};
    GetDlgItemTextW(box, kMessageTextId, text, static_cast<int>(std::size(text)));
    return text;
}

// Where a bare file name would land: shared by every copy of the program.
fs::path SharedIni()
{
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    return fs::path(windows) / L"Pxtape.ini";
}

// Wine's profile functions take no path beyond MAX_PATH in any form.
bool UnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Folders of eight letters each, which have no shorter 8.3 form, together longer than
// `length` characters.
std::wstring EightLetterFolders(size_t length)
{
    std::wstring folder = L"app";
    while (folder.size() < length)
        folder += L"\\abcdefgh";
    return folder;
}

// Folders of long names, whose 8.3 forms are short, together longer than `length`.
std::wstring LongNamedFolders(size_t length)
{
    std::wstring folder = L"app";
    while (folder.size() < length)
        folder += L"\\" + std::wstring(60, L'n') + L" folder";
    return folder;
}

enum class Trouble { None, DirectoryInTheWay, ReadOnlyFile, LockedFile };
enum class Outcome { Saved, Told };

struct Value {
    const char* section;
    const char* key;
    const char* text;
};

struct TroubleCase {
    const char* name;
    std::wstring folder = L"app";
    std::optional<std::string> ini = std::nullopt;
    Trouble trouble = Trouble::None;
    Outcome outcome = Outcome::Saved;
    // What the unit field shows from the stored file.
    std::string shownUnit = "1";
    // Values the saved file must hold (every key is checked to be there).
    std::vector<Value> saved = {};
    bool zoomWindow = false;
    Millis enterTimeout = kStateTimeout;
    bool fromUnixShell = false;

    friend void PrintTo(const TroubleCase& c, std::ostream* out) { *out << c.name; }
};

class SettingsTrouble : public MeasureModeTest, public testing::WithParamInterface<TroubleCase> {
protected:
    void TearDown() override
    {
        Unlock();
        // Wine, as Windows, deletes no read-only file: the run's folder would stay.
        if (!m_readOnly.empty())
            SetFileAttributesW(m_readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
        MeasureModeTest::TearDown();
    }

    // Done to the copied program's folder before it starts.
    void Prepare(const fs::path& folder)
    {
        const fs::path ini = folder / L"Pxtape.ini";
        m_iniBefore = ReadFileText(ini);
        switch (GetParam().trouble) {
        case Trouble::None:
            break;
        case Trouble::DirectoryInTheWay:
            fs::create_directory(ini);
            break;
        case Trouble::ReadOnlyFile:
            SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY);
            m_readOnly = ini;
            break;
        case Trouble::LockedFile:
            // Held open with no sharing, as another program may hold it.
            m_lock = CreateFileW(ini.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
            break;
        }
        m_treeBefore = Tree(folder);
    }

    void Unlock()
    {
        if (m_lock != INVALID_HANDLE_VALUE)
            CloseHandle(m_lock);
        m_lock = INVALID_HANDLE_VALUE;
    }

    HANDLE m_lock = INVALID_HANDLE_VALUE;
    fs::path m_readOnly;
    std::optional<std::string> m_iniBefore;
    std::vector<std::wstring> m_treeBefore;
};

TEST_P(SettingsTrouble, StartsMeasuresAndEndsWithTheSettingsSavedOrTheLossTold)
{
    const TroubleCase& c = GetParam();
    const Outcome outcome = c.outcome;
    const std::optional<std::string> sharedBefore = ReadFileText(SharedIni());

    Launch({.ini = c.ini,
            .folder = c.folder,
            .beforeStart = [&](const fs::path& folder) { Prepare(folder); },
            .fromUnixShell = c.fromUnixShell});
    if (c.trouble == Trouble::LockedFile) {
        ASSERT_NE(m_lock, INVALID_HANDLE_VALUE) << "the file was not locked";
    }
    EXPECT_EQ(c.shownUnit, Field(IDC_USER_UNIT));

    ClickControl(IDC_START);
    ASSERT_TRUE(WaitFor([&] { return OnOverlay(); }, c.enterTimeout))
        << "measurement mode does not open";
    if (c.zoomWindow) {
        EXPECT_TRUE(WaitFor([&] { return ZoomWindow() != nullptr; })) << "no zoom window";
    }
    {
        // By switching to another program: the zoom window of the largest sizes covers the
        // whole screen, the start button included, and takes no right press.
        // It takes the activation as it opens; the program takes it back once its mode has
        // ended, so the other window's own record of it is what tells.
        OtherApplicationWindow other;
        ASSERT_TRUE(other.WaitUntilActivated()) << "the other program is not activated";
        ASSERT_TRUE(WaitForIdle()) << "measurement mode does not close";
    }

    PressKeyIn(VK_ESCAPE);
    if (outcome == Outcome::Told) {
        const HWND box = App().WaitForPopup(kAppCaption);
        ASSERT_TRUE(box) << "no message about the unsaved settings";
        const std::wstring text = MessageText(box);
        EXPECT_NE(text.find(App().IniPath().wstring()), std::wstring::npos)
            << "the message does not name the file: " << ToUtf8(text);
        PressKeyIn(VK_RETURN, box);
    }
    // A second message would keep the program from ending.
    ASSERT_TRUE(App().WaitForExit()) << "the program does not end";
    EXPECT_EQ(std::optional<DWORD>(0), App().ExitCode());
    Unlock();

    EXPECT_EQ(sharedBefore, ReadFileText(SharedIni())) << "the Windows folder's Pxtape.ini changed";
    const std::optional<std::string> after = App().ReadIni();
    if (outcome == Outcome::Told) {
        EXPECT_EQ(m_iniBefore, after) << "the settings file changed";
        EXPECT_EQ(AsText(m_treeBefore), AsText(Tree(App().ExeFolder())));
        return;
    }
    ASSERT_TRUE(after) << "no settings file beside the program";
    for (const auto& key : kOriginalKeys) {
        EXPECT_TRUE(IniValue(*after, key[0], key[1]))
            << "[" << key[0] << "] " << key[1] << " missing";
    }
    for (const Value& value : c.saved) {
        EXPECT_EQ(value.text, IniValue(*after, value.section, value.key).value_or("<none>"))
            << "[" << value.section << "] " << value.key;
    }
}

const std::string kStoredUnit = "UserUnit=7\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsTrouble,
    testing::Values(TroubleCase{.name = "DirectoryNamedLikeTheFile",
                                .trouble = Trouble::DirectoryInTheWay,
                                .outcome = Outcome::Told},
                    TroubleCase{.name = "ReadOnlyFile",
                                .ini = MeasureIni(kStoredUnit),
                                .trouble = Trouble::ReadOnlyFile,
                                .outcome = Outcome::Told,
                                .shownUnit = "7"},
                    // Neither read nor written: the program runs on the defaults.
                    TroubleCase{.name = "LockedByAnotherProgram",
                                .ini = MeasureIni(kStoredUnit),
                                .trouble = Trouble::LockedFile,
                                .outcome = Outcome::Told},
                    TroubleCase{.name = "JapaneseFolderName",
                                .folder = L"app\\日本語の定規",
                                .ini = MeasureIni(kStoredUnit),
                                .shownUnit = "7",
                                .saved = {{"MainDlg", "UserUnit", "7.000000"}}},
                    TroubleCase{.name = "BeyondMaxPathWithShortFolderNames",
                                .folder = LongNamedFolders(MAX_PATH),
                                .ini = MeasureIni(kStoredUnit),
                                .shownUnit = "7",
                                .saved = {{"MainDlg", "UserUnit", "7.000000"}},
                                .fromUnixShell = UnderWine()},
                    TroubleCase{.name = "BeyondMaxPathEvenInShortForm",
                                .folder = EightLetterFolders(MAX_PATH),
                                .ini = MeasureIni(kStoredUnit),
                                // Where no form of the path reaches the file, it is not even read.
                                .outcome = UnderWine() ? Outcome::Told : Outcome::Saved,
                                .shownUnit = UnderWine() ? "1" : "7",
                                .fromUnixShell = UnderWine()}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsTrouble,
    testing::Values(
        // Taken, as they are above 0, and kept; the windows clamp what they use.
        TroubleCase{
            .name = "LargestSizes",
            .ini = MeasureIni("ZoomDlg=1\r\n[ZoomDlg]\r\nWidth=2000000000\r\nHeight=2000000000\r\n"
                              "Zoom=2000000000\r\nDlgX=2000000000\r\nDlgY=2000000000\r\n"
                              "[PseudoDesktop]\r\nPenSize=2000000000\r\n"),
            .saved = {{"ZoomDlg", "Width", "2000000000"},
                      {"ZoomDlg", "Height", "2000000000"},
                      {"ZoomDlg", "Zoom", "2000000000"},
                      {"PseudoDesktop", "PenSize", "2000000000"}},
            .zoomWindow = true},
        TroubleCase{.name = "SmallestSizes",
                    .ini = MeasureIni(
                        "ZoomDlg=1\r\nWaitTime=-2147483648\r\n[ZoomDlg]\r\nWidth=-2147483648\r\n"
                        "Height=-2147483648\r\nZoom=-2147483648\r\nDlgX=-2147483648\r\n"
                        "DlgY=-2147483648\r\n[PseudoDesktop]\r\nPenSize=-2147483648\r\n"),
                    .saved = {{"ZoomDlg", "Width", "51"},
                              {"ZoomDlg", "Height", "41"},
                              {"ZoomDlg", "Zoom", "5"},
                              {"ZoomDlg", "DlgX", "10"},
                              {"PseudoDesktop", "PenSize", "3"},
                              {"MainDlg", "WaitTime", "-2147483648"}},
                    .zoomWindow = true},
        TroubleCase{.name = "ZeroSizes",
                    .ini = MeasureIni(
                        "ZoomDlg=1\r\nWaitTime=0\r\n[ZoomDlg]\r\nWidth=0\r\nHeight=0\r\nZoom=0\r\n"
                        "[PseudoDesktop]\r\nPenSize=0\r\n"),
                    .saved = {{"ZoomDlg", "Width", "51"},
                              {"ZoomDlg", "Height", "41"},
                              {"ZoomDlg", "Zoom", "5"},
                              {"PseudoDesktop", "PenSize", "3"},
                              {"MainDlg", "WaitTime", "0"}},
                    .zoomWindow = true},
        // The wait is cut to the longest the Setup dialog admits, not slept for weeks.
        TroubleCase{.name = "HugeWaitTime",
                    .ini = MeasureIni("WaitTime=2000000000\r\n"),
                    .saved = {{"MainDlg", "WaitTime", "2000000000"}},
                    .enterTimeout = kLongestWait}),
    CaseName());

// ---------------------------------------------------------------------------
// The message, word for word, in each language.

const LaunchOptions kFolderInTheWay{
    .beforeStart = [](const fs::path& folder) { fs::create_directory(folder / L"Pxtape.ini"); }};

template <typename Language>
class UnsavedMessageTest : public Language {
protected:
    // Starts the program with a folder where its settings file should be and ends it;
    // returns the message it shows, after closing it.
    std::wstring UnsavedMessage()
    {
        this->Launch(kFolderInTheWay);
        this->PressKeyIn(VK_ESCAPE);
        const HWND box = this->App().WaitForPopup(kAppCaption);
        if (!box)
            throw HarnessError("no message about the unsaved settings");
        const std::wstring text = MessageText(box);
        this->PressKeyIn(VK_RETURN, box);
        if (!this->App().WaitForExit())
            throw HarnessError("the program does not end after the message");
        return text;
    }
};

class UnsavedSettings : public UnsavedMessageTest<PxtapeTest> {};

TEST_F(UnsavedSettings, MessageNamesTheFile)
{
    const std::wstring text = UnsavedMessage();
    EXPECT_EQ(L"The settings could not be saved to this file:\n" + App().IniPath().wstring(), text);
    EXPECT_EQ(std::optional<DWORD>(0), App().ExitCode());
}

class JapaneseUnsavedSettings : public UnsavedMessageTest<JapanesePxtapeTest> {};

TEST_F(JapaneseUnsavedSettings, MessageNamesTheFile)
{
    const std::wstring text = UnsavedMessage();
    EXPECT_EQ(L"設定を次のファイルに保存できませんでした:\n" + App().IniPath().wstring(), text);
    EXPECT_EQ(std::optional<DWORD>(0), App().ExitCode());
}

class SplitLocaleUnsavedSettings : public UnsavedMessageTest<SplitLocalePxtapeTest> {};

TEST_F(SplitLocaleUnsavedSettings, MessageNamesTheFile)
{
    const std::wstring text = UnsavedMessage();
    EXPECT_EQ(L"設定を次のファイルに保存できませんでした:\n" + App().IniPath().wstring(), text);
    EXPECT_EQ(std::optional<DWORD>(0), App().ExitCode());
}

// ---------------------------------------------------------------------------
// The file's bytes: ANSI text with CRLF line ends, the program's keys in their order,
// everything else in the file kept.

class SettingsBytes : public PxtapeTest {};

TEST_F(SettingsBytes, ANewFileIsAnsiTextInSaveOrder)
{
    Launch({.ini = std::nullopt});
    const RECT seen = WindowRect(Dialog());
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    EXPECT_EQ(
        "[ZoomDlg]\r\nDlgX=10\r\nDlgY=10\r\nWidth=51\r\nHeight=41\r\nZoom=5\r\nGuideColor=0\r\n"
        "GuideXOR=0\r\n[PseudoDesktop]\r\nPenSize=3\r\nPenColor=8372223\r\n[MainDlg]\r\n"
        "UserUnit=1.000000\r\nTopMost=0\r\nZoomDlg=0\r\nShape=0\r\nWaitTime=100\r\nDlgX=" +
            std::to_string(seen.left) + "\r\nDlgY=" + std::to_string(seen.top) + "\r\n",
        App().ReadIni().value_or("<none>"));
}

TEST_F(SettingsBytes, AnExistingFileKeepsWhatIsNotTheProgramsOwn)
{
    Launch({.ini = "; a comment \xE9\r\n\r\n[mainDlg]\r\nDlgX=300\r\nDlgY=200\r\nUserUnit = 2.5\r\n"
                   "Extra=keep me\r\n[Other]\nfoo=bar\n  spaced key  =  v  "
                   "\r\n[ZoomDlg]\r\nWidth=99\r\n"});
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    EXPECT_EQ(
        "; a comment \xE9\r\n[mainDlg]\r\nDlgX=300\r\nDlgY=200\r\nUserUnit=2.500000\r\n"
        "Extra=keep me\r\nTopMost=0\r\nZoomDlg=0\r\nShape=0\r\nWaitTime=100\r\n[Other]\r\n"
        "foo=bar\r\nspaced key=v\r\n[ZoomDlg]\r\nWidth=99\r\nDlgX=10\r\nDlgY=10\r\nHeight=41\r\n"
        "Zoom=5\r\nGuideColor=0\r\nGuideXOR=0\r\n[PseudoDesktop]\r\nPenSize=3\r\nPenColor="
        "8372223\r\n",
        App().ReadIni().value_or("<none>"));
}

// The save changes values, not the encoding: a UTF-16 file stays UTF-16.
TEST_F(SettingsBytes, AUtf16FileStaysUtf16)
{
    Launch({.ini = Utf16File("[MainDlg]\r\nUserUnit=2.5\r\n[Other]\r\nName=定規\r\n")});
    const RECT seen = WindowRect(Dialog());
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    EXPECT_EQ(Utf16File("[MainDlg]\r\nUserUnit=2.500000\r\nTopMost=0\r\nZoomDlg=0\r\nShape=0\r\n"
                        "WaitTime=100\r\nDlgX=" +
                        std::to_string(seen.left) + "\r\nDlgY=" + std::to_string(seen.top) +
                        "\r\n[Other]\r\nName=定規\r\n[ZoomDlg]\r\nDlgX=10\r\nDlgY=10\r\n"
                        "Width=51\r\nHeight=41\r\nZoom=5\r\nGuideColor=0\r\nGuideXOR=0\r\n"
                        "[PseudoDesktop]\r\nPenSize=3\r\nPenColor=8372223\r\n"),
              App().ReadIni().value_or("<none>"));
}

}  // namespace
}  // namespace e2e
