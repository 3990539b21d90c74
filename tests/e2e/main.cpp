// The end-to-end driver. Usage: pxtape_e2e.exe [gtest flags] [--pxtape=PATH-TO-Pxtape.exe]
// Without --pxtape it looks for the program where the build puts it: ..\..\app\Pxtape.exe
// from this driver's folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "harness/pxtape_app.h"
#include "harness/text.h"

namespace {

constexpr char kPxtapeFlag[] = "--pxtape=";

// Under Wine the root of the Unix file system is drive Z:.
std::filesystem::path FromCommandLine(std::string path)
{
    if (path.starts_with('/'))
        path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return std::filesystem::path(e2e::FromUtf8(path));
}

std::filesystem::path DefaultExecutable()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path().parent_path().parent_path() / L"app" /
           L"Pxtape.exe";
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::filesystem::path exe = DefaultExecutable();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.starts_with(kPxtapeFlag)) {
            exe = FromCommandLine(argument.substr(sizeof kPxtapeFlag - 1));
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return 2;
        }
    }
    if (!std::filesystem::is_regular_file(exe)) {
        std::fprintf(stderr, "no program to test at %s (give --pxtape=PATH)\n",
                     e2e::ToUtf8(exe.wstring()).c_str());
        return 2;
    }
    e2e::PxtapeApp::SetSourceExecutable(exe);
    const int result = RUN_ALL_TESTS();
    // A filter that matches nothing passes silently: a misnamed suite must not.
    if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no test matches the filter\n");
        return 1;
    }
    return result;
}
