#include "app/ini_path.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace {

struct IniPathCase {
    const char* name;
    const char* module;
    const char* ini;
};

void PrintTo(const IniPathCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniPath : public ::testing::TestWithParam<IniPathCase> {};

TEST_P(IniPath, ReplacesTheLastExtensionOfTheFileName)
{
    EXPECT_EQ(IniPathForModule(GetParam().module), GetParam().ini);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, IniPath,
    ::testing::Values(
        IniPathCase{"Plain", "C:\\Tools\\ruler.exe", "C:\\Tools\\ruler.ini"},
        IniPathCase{"SeveralDots", "C:\\Tools\\ruler.old.exe", "C:\\Tools\\ruler.old.ini"},
        IniPathCase{"NoExtension", "C:\\Tools\\ruler", "C:\\Tools\\ruler.ini"},
        IniPathCase{"DotInTheFolder", "C:\\my.tools\\ruler", "C:\\my.tools\\ruler.ini"},
        IniPathCase{"DotInTheFolderAndExtension", "C:\\my.tools\\ruler.exe", "C:\\my.tools\\ruler.ini"},
        IniPathCase{"ForwardSlashes", "C:/my.tools/ruler", "C:/my.tools/ruler.ini"},
        IniPathCase{"MixedSeparators", "C:\\my.tools/sub.dir\\ruler", "C:\\my.tools/sub.dir\\ruler.ini"},
        IniPathCase{"Unc", "\\\\server\\share.1\\Pxtape.exe", "\\\\server\\share.1\\Pxtape.ini"},
        IniPathCase{"UncWithoutExtension", "\\\\server.lan\\share\\Pxtape", "\\\\server.lan\\share\\Pxtape.ini"},
        IniPathCase{"Relative", "tools.d\\Pxtape.EXE", "tools.d\\Pxtape.ini"},
        IniPathCase{"BareName", "Pxtape.exe", "Pxtape.ini"},
        IniPathCase{"DriveRelative", "C:ruler.exe", "C:ruler.ini"},
        IniPathCase{"DriveRelativeWithoutExtension", "C:ruler", "C:ruler.ini"},
        IniPathCase{"TrailingDot", "C:\\Tools\\ruler.", "C:\\Tools\\ruler.ini"},
        IniPathCase{"LongExtension", "C:\\Tools\\ruler.backup", "C:\\Tools\\ruler.ini"},
        IniPathCase{"Empty", "", "Pxtape.ini"}),
    CaseName());

TEST(IniPathLong, KeepsPathsBeyondMaxPath)
{
    const std::string folder = "C:\\" + std::string(300, 'a') + "\\";
    EXPECT_EQ(IniPathForModule(folder + "ruler.e"), folder + "ruler.ini");
}

}  // namespace
