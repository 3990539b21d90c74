// The built Pxtape.exe, read from its PE header: it keeps ASLR, DEP and high-entropy
// addresses, imports only libraries that the system always takes from its own folder,
// and asks the loader to resolve its imports' dependencies from there too. The
// build gives the paths: PXTAPE_EXE, the program the end-to-end tests run (mingw-w64
// GCC and GNU ld), and PXTAPE_CLANG_EXE, the same built with clang and lld. Without a
// Windows build there is nothing to read.
#include "tests/unit/pe_image.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr uint16_t kMachineAmd64 = 0x8664;
constexpr uint16_t kLoadLibrarySearchSystem32 = 0x800;

struct Build {
    const char* name;
    const char* path;  // nullptr: not built
};

const Build kBuilds[] = {
#ifdef PXTAPE_EXE
    {"MingwGcc", PXTAPE_EXE},
#else
    {"MingwGcc", nullptr},
#endif
#ifdef PXTAPE_CLANG_EXE
    {"Clang", PXTAPE_CLANG_EXE},
#else
    {"Clang", nullptr},
#endif
};

void PrintTo(const Build& build, std::ostream* os)
{
    *os << build.name;
}

const PeImage& Image(const Build& build)
{
    static std::map<std::string, PeImage> images;
    const auto found = images.find(build.path);
    if (found != images.end())
        return found->second;
    std::ifstream file(build.path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    std::string error;
    PeImage image;
    if (const auto read = ReadPeImage(bytes, error))
        image = *read;
    else
        ADD_FAILURE() << build.path << ": " << (bytes.empty() ? "cannot be read" : error);
    return images.emplace(build.path, image).first->second;
}

// Each check runs on each build that there is.
template <typename Param>
class PxtapeImageBase : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override
    {
        if (!build().path)
            GTEST_SKIP() << "no " << build().name << " Windows build to read";
        ASSERT_EQ(image().machine, kMachineAmd64);
        ASSERT_TRUE(image().pe32Plus);
    }

    const Build& build() const
    {
        if constexpr (std::is_same_v<Param, Build>)
            return this->GetParam();
        else
            return std::get<0>(this->GetParam());
    }
    const PeImage& image() const { return Image(build()); }
};

using PxtapeImage = PxtapeImageBase<Build>;

std::string BuildName(const ::testing::TestParamInfo<Build>& info)
{
    return info.param.name;
}

struct FlagCase {
    const char* name;
    uint16_t flag;
};

void PrintTo(const FlagCase& c, std::ostream* os)
{
    *os << c.name;
}

using PxtapeImageFlag = PxtapeImageBase<std::tuple<Build, FlagCase>>;

std::string BuildAndFlagName(const ::testing::TestParamInfo<std::tuple<Build, FlagCase>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

TEST_P(PxtapeImageFlag, IsSetInDllCharacteristics)
{
    const uint16_t flag = std::get<1>(GetParam()).flag;
    EXPECT_EQ(image().dllCharacteristics & flag, flag);
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, PxtapeImageFlag,
    ::testing::Combine(::testing::ValuesIn(kBuilds),
                       ::testing::Values(FlagCase{"DynamicBase", 0x0040},      // ASLR
                                         FlagCase{"NxCompat", 0x0100},         // DEP
                                         FlagCase{"HighEntropyVa", 0x0020})),  // 64-bit ASLR
    BuildAndFlagName);

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

TEST_P(PxtapeImage, ImportsOnlyLibrariesTheSystemTakesFromItsOwnFolder)
{
    // KnownDLLs, and comctl32, which the manifest redirects to the side-by-side
    // Common Controls 6 before any folder is searched. Everything else is loaded
    // from the system folder when needed (framework/system_library.h).
    const std::set<std::string> allowed{"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll",
                                        "comctl32.dll"};
    std::set<std::string> imports;
    for (const std::string& name : image().imports)
        imports.insert(Lower(name));
    // An empty list would pass below: the reader must find what every program imports.
    EXPECT_TRUE(imports.contains("kernel32.dll"));
    std::vector<std::string> others;
    std::set_difference(imports.begin(), imports.end(), allowed.begin(), allowed.end(),
                        std::back_inserter(others));
    EXPECT_EQ(others, std::vector<std::string>{});
}

TEST_P(PxtapeImage, LoadConfigurationResolvesDependenciesFromTheSystemFolder)
{
    ASSERT_TRUE(image().dependentLoadFlags.has_value())
        << "no load configuration with DependentLoadFlags";
    EXPECT_EQ(*image().dependentLoadFlags, kLoadLibrarySearchSystem32);
}

INSTANTIATE_TEST_SUITE_P(Builds, PxtapeImage, ::testing::ValuesIn(kBuilds), BuildName);

}  // namespace
