// The built Pxtape.exe, read from its PE header: it keeps ASLR, DEP and high-entropy
// addresses, imports only libraries that the system always takes from its own folder,
// and asks the loader to resolve its imports' dependencies from there too. The
// build gives the path (PXTAPE_EXE); without a Windows build there is nothing to read.
#include "tests/unit/pe_image.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace {

constexpr uint16_t kMachineAmd64 = 0x8664;
constexpr uint16_t kLoadLibrarySearchSystem32 = 0x800;

const PeImage& Pxtape()
{
    static const PeImage image = [] {
#ifdef PXTAPE_EXE
        std::ifstream file(PXTAPE_EXE, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
        std::string error;
        if (const auto read = ReadPeImage(bytes, error))
            return *read;
        ADD_FAILURE() << PXTAPE_EXE << ": " << (bytes.empty() ? "cannot be read" : error);
#endif
        return PeImage{};
    }();
    return image;
}

class PxtapeImage : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef PXTAPE_EXE
        GTEST_SKIP() << "no Windows build (x86_64-w64-mingw32-g++-posix) to read";
#endif
        ASSERT_EQ(Pxtape().machine, kMachineAmd64);
        ASSERT_TRUE(Pxtape().pe32Plus);
    }
};

struct FlagCase {
    const char* name;
    uint16_t flag;
};

void PrintTo(const FlagCase& c, std::ostream* os)
{
    *os << c.name;
}

class PxtapeImageFlag : public PxtapeImage, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PxtapeImageFlag, IsSetInDllCharacteristics)
{
    EXPECT_EQ(Pxtape().dllCharacteristics & GetParam().flag, GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(Hardening, PxtapeImageFlag,
                         ::testing::Values(FlagCase{"DynamicBase", 0x0040},     // ASLR
                                           FlagCase{"NxCompat", 0x0100},        // DEP
                                           FlagCase{"HighEntropyVa", 0x0020}),  // 64-bit ASLR
                         CaseName{});

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

TEST_F(PxtapeImage, ImportsOnlyLibrariesTheSystemTakesFromItsOwnFolder)
{
    // KnownDLLs, and comctl32, which the manifest redirects to the side-by-side
    // Common Controls 6 before any folder is searched. Everything else is loaded
    // from the system folder when needed (framework/system_library.h).
    const std::set<std::string> allowed{"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll",
                                        "comctl32.dll"};
    std::set<std::string> imports;
    for (const std::string& name : Pxtape().imports)
        imports.insert(Lower(name));
    // An empty list would pass below: the reader must find what every program imports.
    EXPECT_TRUE(imports.contains("kernel32.dll"));
    std::vector<std::string> others;
    std::set_difference(imports.begin(), imports.end(), allowed.begin(), allowed.end(),
                        std::back_inserter(others));
    EXPECT_EQ(others, std::vector<std::string>{});
}

TEST_F(PxtapeImage, LoadConfigurationResolvesDependenciesFromTheSystemFolder)
{
    ASSERT_TRUE(Pxtape().dependentLoadFlags.has_value())
        << "no load configuration with DependentLoadFlags";
    EXPECT_EQ(*Pxtape().dependentLoadFlags, kLoadLibrarySearchSystem32);
}

}  // namespace
