/*
 * Checks the steps that lead from an executable's path to paths that can be opened. The settings
 * file takes the executable's path with the extension replaced, and the copy built during a save
 * takes that path with a suffix added. Two further functions turn a path that is too long into a
 * form the system accepts, one for the profile functions and one for the file functions. Tables
 * cover the many spellings of a path, and single tests cover lengths and how the functions
 * combine.
 */
#include "settings/ini_path.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace {

struct IniPathCase {
    const char* name;
    // The full path of the executable, or empty when it could not be found out.
    const wchar_t* module;
    const wchar_t* ini;
};

void PrintTo(const IniPathCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniPath : public ::testing::TestWithParam<IniPathCase> {};

TEST_P(IniPath, ReplacesTheLastExtensionOfTheFileName)
{
    // Compares the whole path, so a change to the folder or its separators fails as well as a
    // wrong extension.
    EXPECT_EQ(IniPathForModule(GetParam().module), GetParam().ini);
}

// Only a dot after the last separator starts an extension, and both kinds of slash separate: in
// C:\my.tools\ruler the dot belongs to the folder, so .ini is added rather than put in its place.
// Only the last extension goes, hence ruler.old.exe becomes ruler.old.ini, and a trailing dot
// counts as an empty extension instead of leaving two dots.
INSTANTIATE_TEST_SUITE_P(
    Paths, IniPath,
    ::testing::Values(
        IniPathCase{"Plain", L"C:\\Tools\\ruler.exe", L"C:\\Tools\\ruler.ini"},
        IniPathCase{"SeveralDots", L"C:\\Tools\\ruler.old.exe", L"C:\\Tools\\ruler.old.ini"},
        IniPathCase{"NoExtension", L"C:\\Tools\\ruler", L"C:\\Tools\\ruler.ini"},
        IniPathCase{"DotInTheFolder", L"C:\\my.tools\\ruler", L"C:\\my.tools\\ruler.ini"},
        IniPathCase{"DotInTheFolderAndExtension", L"C:\\my.tools\\ruler.exe",
                    L"C:\\my.tools\\ruler.ini"},
        IniPathCase{"ForwardSlashes", L"C:/my.tools/ruler", L"C:/my.tools/ruler.ini"},
        IniPathCase{"MixedSeparators", L"C:\\my.tools/sub.dir\\ruler",
                    L"C:\\my.tools/sub.dir\\ruler.ini"},
        IniPathCase{"Unc", L"\\\\server\\share.1\\Pxtape.exe", L"\\\\server\\share.1\\Pxtape.ini"},
        IniPathCase{"UncWithoutExtension", L"\\\\server.lan\\share\\Pxtape",
                    L"\\\\server.lan\\share\\Pxtape.ini"},
        IniPathCase{"Relative", L"tools.d\\Pxtape.EXE", L"tools.d\\Pxtape.ini"},
        IniPathCase{"BareName", L"Pxtape.exe", L"Pxtape.ini"},
        IniPathCase{"DriveRelative", L"C:ruler.exe", L"C:ruler.ini"},
        IniPathCase{"DriveRelativeWithoutExtension", L"C:ruler", L"C:ruler.ini"},
        IniPathCase{"TrailingDot", L"C:\\Tools\\ruler.", L"C:\\Tools\\ruler.ini"},
        IniPathCase{"LongExtension", L"C:\\Tools\\ruler.backup", L"C:\\Tools\\ruler.ini"},
        IniPathCase{"JapaneseFolder", L"C:\\\u65E5\u672C\u8A9E\\Pxtape.exe",
                    L"C:\\\u65E5\u672C\u8A9E\\Pxtape.ini"},
        IniPathCase{"JapaneseName", L"C:\\Tools\\\u5B9A\u898F.exe", L"C:\\Tools\\\u5B9A\u898F.ini"},
        IniPathCase{"AlreadyLongForm", L"\\\\?\\C:\\Tools\\ruler.exe",
                    L"\\\\?\\C:\\Tools\\ruler.ini"},
        // A failed lookup names no file: a bare name would be looked for in
        // the Windows folder, which every copy of the program would share.
        IniPathCase{"Empty", L"", L""}),
    CaseName());

TEST(IniPathLong, KeepsPathsBeyondMaxPath)
{
    // 3 + 300 + 1 = 304 characters, already beyond the 260 of MAX_PATH before the file name is
    // added.
    const std::wstring folder = L"C:\\" + std::wstring(300, L'a') + L"\\";
    // The one-letter extension makes the result two characters longer than the input, so a buffer
    // sized for the module's path would not do.
    EXPECT_EQ(IniPathForModule(folder + L"ruler.e"), folder + L"ruler.ini");
}

// The copy a save builds is beside the file, and no copy of the program takes it
// for its settings file, nor for its executable.
TEST(SaveCopy, IsBesideTheFileUnderANameNoProgramReadsAsSettings)
{
    EXPECT_EQ(SaveCopyPath(L"C:\\Tools\\Pxtape.ini"), L"C:\\Tools\\Pxtape.ini.tmp");
    // No settings file means no copy either; a bare ".tmp" would be a file in the current folder.
    EXPECT_EQ(SaveCopyPath(L""), L"");
    // Includes executables named like the settings file and like the copy itself, the likeliest
    // ways to collide.
    for (const wchar_t* module : {L"C:\\Tools\\Pxtape.exe", L"C:\\Tools\\Pxtape.ini.tmp",
                                  L"C:\\Tools\\Pxtape.ini", L"C:\\Tools\\Pxtape"}) {
        const std::wstring ini = IniPathForModule(module);
        const std::wstring copy = SaveCopyPath(ini);
        // For a module ending in .ini.tmp the settings file ends in .ini.ini and its copy in
        // .ini.ini.tmp, so the running program is not overwritten.
        EXPECT_NE(copy, module);
        // A program started from a file with the copy's name would look for a name ending in .ini,
        // never for the copy, which ends in .tmp.
        EXPECT_NE(IniPathForModule(copy), copy);
        // Cuts both at the last backslash to compare the folders.
        EXPECT_EQ(copy.substr(0, copy.find_last_of(L'\\')), ini.substr(0, ini.find_last_of(L'\\')));
    }
}

// ---------------------------------------------------------------------------
// The form the profile functions are given

// Folders that make the settings file's path exactly `length` characters.
std::wstring DrivePathOfLength(size_t length)
{
    const std::wstring head = L"C:\\";
    const std::wstring tail = L"\\Pxtape.ini";
    // The length must be at least 14, the 3 characters of head and 11 of tail; below that the
    // unsigned subtraction would wrap to a huge count.
    return head + std::wstring(length - head.size() - tail.size(), L'd') + tail;
}

std::wstring UncPathOfLength(size_t length)
{
    const std::wstring head = L"\\\\server\\share\\";
    const std::wstring tail = L"\\Pxtape.ini";
    // Here head has 15 characters, so 26 is the least length, and 400 gives a folder name of 374.
    return head + std::wstring(length - head.size() - tail.size(), L'u') + tail;
}

// One character past the limit, the shortest path that needs another form.
const std::wstring kLongDrivePath = DrivePathOfLength(kMaxProfilePath + 1);
const std::wstring kLongUncPath = UncPathOfLength(400);

struct FormCase {
    const char* name;
    std::wstring ini;
    // The short name of the folder, with or without a closing separator; empty when there is none.
    std::wstring shortFolder;
    // Whether the long form may be used as a last resort.
    bool longPathsTaken;
    // Empty when no form is fit to be given to the profile functions.
    std::wstring form;
};

void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(ProfileForm, ReachesOnlyTheFileBesideTheExecutable)
{
    EXPECT_EQ(ProfilePathForm(GetParam().ini, GetParam().shortFolder, GetParam().longPathsTaken),
              GetParam().form);
}

// The cases fix an order of choice. A path that fits is kept, even when a short folder is at hand.
// Otherwise the short folder with the file name is taken if the result fits, then the long form if
// it is allowed, and failing that nothing. The long form switches off the system's own path
// handling, so forward slashes must be turned beforehand. A network path loses its two leading
// backslashes to the UNC prefix, which is what substr(2) does, and a path already in long form
// gets no second prefix.
INSTANTIATE_TEST_SUITE_P(
    Paths, ProfileForm,
    ::testing::Values(
        FormCase{"NoFile", L"", L"C:\\", true, L""},
        FormCase{"Short", L"C:\\Tools\\Pxtape.ini", L"C:\\TOOLS~1", true, L"C:\\Tools\\Pxtape.ini"},
        FormCase{"JapaneseKeptAsItIs", L"C:\\\u65E5\u672C\\Pxtape.ini", L"C:\\____~1", false,
                 L"C:\\\u65E5\u672C\\Pxtape.ini"},
        FormCase{"LongestThatFits", DrivePathOfLength(kMaxProfilePath), L"", false,
                 DrivePathOfLength(kMaxProfilePath)},
        FormCase{"OneTooLongInTheShortFolder", kLongDrivePath, L"C:\\DDDD~1", true,
                 L"C:\\DDDD~1\\Pxtape.ini"},
        FormCase{"ShortFolderWithItsSeparator", kLongDrivePath, L"C:\\DDDD~1\\", false,
                 L"C:\\DDDD~1\\Pxtape.ini"},
        FormCase{"ShortFolderTooLongTakesTheLongForm", kLongDrivePath,
                 std::wstring(kMaxProfilePath, L's'), true, L"\\\\?\\" + kLongDrivePath},
        FormCase{"NoShortFolderTakesTheLongForm", kLongDrivePath, L"", true,
                 L"\\\\?\\" + kLongDrivePath},
        FormCase{"NoFormWithoutLongPaths", kLongDrivePath, L"", false, L""},
        FormCase{"ShortFolderTooLongWithoutLongPaths", kLongDrivePath,
                 std::wstring(kMaxProfilePath, L's'), false, L""},
        FormCase{"UncLongForm", kLongUncPath, L"", true, L"\\\\?\\UNC\\" + kLongUncPath.substr(2)},
        FormCase{"AlreadyLongForm", L"\\\\?\\" + kLongDrivePath, L"", true,
                 L"\\\\?\\" + kLongDrivePath},
        FormCase{"SlashesTurnedForTheLongForm", L"C:/" + std::wstring(300, L'f') + L"/Pxtape.ini",
                 L"", true, L"\\\\?\\C:\\" + std::wstring(300, L'f') + L"\\Pxtape.ini"},
        // Relative to what the system happens to take as the current place:
        // no long form names the file for certain.
        FormCase{"RelativeHasNoLongForm", std::wstring(300, L'r') + L"\\Pxtape.ini", L"", true,
                 L""},
        FormCase{"DeviceHasNoLongForm", L"\\\\.\\" + kLongDrivePath, L"", true, L""}),
    CaseName());

// The file functions take any length, in the long form beyond MAX_PATH.
TEST(FileForm, IsThePathUpToMaxPathAndTheLongFormBeyond)
{
    // The limit itself still counts as fitting; the next check is one character longer.
    EXPECT_EQ(FilePathForm(DrivePathOfLength(kMaxProfilePath)), DrivePathOfLength(kMaxProfilePath));
    EXPECT_EQ(FilePathForm(kLongDrivePath), L"\\\\?\\" + kLongDrivePath);
    EXPECT_EQ(FilePathForm(kLongUncPath), L"\\\\?\\UNC\\" + kLongUncPath.substr(2));
    const std::wstring relative = std::wstring(300, L'r') + L"\\Pxtape.ini";
    // At 311 characters it is too long, but it comes back unchanged, where ProfilePathForm gives
    // an empty path for the same kind of input.
    EXPECT_EQ(FilePathForm(relative), relative);
}

}  // namespace
