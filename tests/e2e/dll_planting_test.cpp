// DLLs planted beside the program, or in the folder it is started from, under the names
// of libraries that the program, its imports and the system load by name: none of them
// runs inside the program during a whole session, and the session goes as usual.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/ini_text.h"
#include "harness/measure_mode.h"
#include "harness/text.h"
#include "harness/x_server.h"
#include "ui_texts.h"

namespace e2e {
namespace {

// What the program loads by name in the session below under Wine (WINEDEBUG=+loaddll:
// its imports, theirs, the display driver, the common dialogs and what they load, the
// imaging component that writes a PNG file), and what a Windows program with Common
// Controls 6, the common dialogs and the imaging component is known to load.
constexpr const wchar_t* kPlantedNames[] = {
    // Seen under Wine.
    L"actxprxy.dll",
    L"advapi32.dll",
    L"combase.dll",
    L"comctl32.dll",
    L"comdlg32.dll",
    L"compstui.dll",
    L"gdi32.dll",
    L"imm32.dll",
    L"kernel32.dll",
    L"kernelbase.dll",
    L"msimg32.dll",
    L"msvcrt.dll",
    L"ole32.dll",
    L"oleaut32.dll",
    L"rpcrt4.dll",
    L"sechost.dll",
    L"shcore.dll",
    L"shell32.dll",
    L"shlwapi.dll",
    L"ucrtbase.dll",
    L"user32.dll",
    L"uxtheme.dll",
    L"version.dll",
    L"win32u.dll",
    L"windowscodecs.dll",
    L"winex11.drv",
    L"winspool.drv",
    L"zlib1.dll",
    // Known from Windows.
    L"apphelp.dll",
    L"bcrypt.dll",
    L"bcryptprimitives.dll",
    L"cfgmgr32.dll",
    L"clbcatq.dll",
    L"coremessaging.dll",
    L"cryptbase.dll",
    L"cryptsp.dll",
    L"dwmapi.dll",
    L"dwrite.dll",
    L"edputil.dll",
    L"explorerframe.dll",
    L"gdiplus.dll",
    L"iertutil.dll",
    L"kernel.appcore.dll",
    L"linkinfo.dll",
    L"mpr.dll",
    L"msctf.dll",
    L"msftedit.dll",
    L"netutils.dll",
    L"ntmarta.dll",
    L"ntshrui.dll",
    L"oleacc.dll",
    L"powrprof.dll",
    L"profapi.dll",
    L"propsys.dll",
    L"riched20.dll",
    L"secur32.dll",
    L"setupapi.dll",
    L"srvcli.dll",
    L"sspicli.dll",
    L"textinputframework.dll",
    L"twinapi.appcore.dll",
    L"umpdc.dll",
    L"urlmon.dll",
    L"userenv.dll",
    L"windows.storage.dll",
    L"windowscodecsext.dll",
    L"winmm.dll",
    L"winsta.dll",
    L"wintypes.dll",
    L"wtsapi32.dll",
};

// The copies record each load in this file beside them (planted/planted_dll.cpp).
constexpr wchar_t kRecordName[] = L"planted.log";

// The common colour dialog's basic colours (<dlgs.h> of the Windows SDK).
constexpr int kColorBasicBox = 720;

enum class Place { BesideTheProgram, InTheWorkingFolder };

struct PlantingCase {
    const char* name;
    Place place;

    friend void PrintTo(const PlantingCase& c, std::ostream* out) { *out << c.name; }
};

std::filesystem::path PlantedDll()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path() / L"pxplanted.dll";
}

std::vector<CopiedFile> PlantedCopies()
{
    std::vector<CopiedFile> copies;
    for (const wchar_t* name : kPlantedNames)
        copies.push_back({PlantedDll(), name});
    return copies;
}

// The paths of the copies that ran, one a line; nothing if none did.
std::optional<std::string> LoadRecord(const std::filesystem::path& folder)
{
    const auto bytes = ReadFileText(folder / kRecordName);
    if (!bytes)
        return std::nullopt;
    std::wstring text(bytes->size() / sizeof(wchar_t), L'\0');
    bytes->copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(wchar_t));
    return ToUtf8(text);
}

class DllPlanting : public MeasureModeTest, public testing::WithParamInterface<PlantingCase> {
protected:
    // A copy that a process does load leaves its record: else an absent record proves nothing.
    static void ExpectACopyLoadedHereToRecordItself(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        const std::filesystem::path copy = folder / L"control.dll";
        std::filesystem::copy_file(PlantedDll(), copy);
        HMODULE loaded = LoadLibraryW(copy.c_str());
        ASSERT_NE(nullptr, loaded) << "the planted DLL does not load: error " << GetLastError();
        FreeLibrary(loaded);
        EXPECT_EQ(ToUtf8(copy.wstring()) + "\n", LoadRecord(folder).value_or("<no record>"));
    }

    void LaunchWithPlantedCopies()
    {
        if (!std::filesystem::is_regular_file(PlantedDll())) {
            throw HarnessError("no " + ToUtf8(PlantedDll().wstring()) + " beside the driver");
        }
        LaunchOptions options{.ini = MeasureIni("ZoomDlg=1\r\n")};
        if (GetParam().place == Place::BesideTheProgram) {
            options.filesBesideExe = PlantedCopies();
        } else {
            options.otherWorkingDirectory = true;
            options.filesInWorkingDirectory = PlantedCopies();
        }
        Launch(std::move(options));
    }

    void MeasureAndLeave(bool withZoom)
    {
        EnterMeasureMode();
        if (withZoom) {
            ASSERT_NE(nullptr, WaitForValue([&] { return ZoomWindow(); })) << "no zoom window";
        } else {
            EXPECT_EQ(nullptr, ZoomWindow());
        }
        ClickStartToLeave();
        ASSERT_TRUE(WaitForIdle()) << "measurement mode does not end";
    }

    // A shape pinned and the board saved through the Save As dialog, as a PNG file
    // written by the imaging component and a CSV file.
    void PinAndSave()
    {
        EnterMeasureMode();
        ASSERT_TRUE(Click({200, 120}));
        ASSERT_TRUE(MoveTo({400, 180}));
        {
            ASSERT_TRUE(WaitForXFocus());
            const HeldKey shift(L"shift", VK_SHIFT);
            ASSERT_TRUE(Click({400, 180}));
        }
        XKey(L"ctrl+s");
        // The common dialog's combo box of file types (<dlgs.h>: cmb1).
        constexpr int kFileTypes = 0x470;
        const HWND dialog = WaitForValue([&]() -> HWND {
            for (HWND popup : App().Popups()) {
                if (GetDlgItem(popup, kFileTypes) && IsOnXScreen(popup))
                    return popup;
            }
            return nullptr;
        });
        ASSERT_NE(nullptr, dialog) << "no Save As dialog";
        ASSERT_TRUE(XActivate(dialog));
        const std::filesystem::path png = App().ExeFolder() / L"board.png";
        TypeText(png.wstring());
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitFor([&] {
            return std::filesystem::exists(png) &&
                   std::filesystem::exists(App().ExeFolder() / L"board.csv");
        })) << "the files are not written";
        ClickStartToLeave();
        ASSERT_TRUE(WaitForIdle()) << "measurement mode does not end";
    }

    void OpenSetupAndItsColorDialog()
    {
        const HWND setup = OpenSetup();

        ClickButtonIn(setup, IDC_PEN_COLOR);
        HWND colors = WaitForValue([&]() -> HWND {
            for (HWND popup : App().Popups()) {
                if (GetDlgItem(popup, kColorBasicBox))
                    return popup;
            }
            return nullptr;
        });
        ASSERT_NE(nullptr, colors) << "no colour dialog";
        ClickButtonIn(colors, IDCANCEL);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(colors); })) << "the colour dialog stays";

        ClickButtonIn(setup, IDCANCEL);
        ASSERT_TRUE(WaitFor([&] { return App().Popups().empty(); })) << "the Setup dialog stays";
    }

    void OpenAndCloseAboutBox()
    {
        ASSERT_NE(nullptr, OpenSystemMenu(Dialog())) << "the system menu does not open";
        PressKey(VK_END);
        PressKey(VK_RETURN);
        HWND about = App().WaitForPopup(kEnglish.aboutCaption);
        ASSERT_NE(nullptr, about) << "no About box";
        ClickButtonIn(about, IDOK);
        ASSERT_TRUE(WaitFor([&] { return App().Popups().empty(); })) << "the About box stays";
    }
};

TEST_P(DllPlanting, NoCopyRunsInAWholeSessionAndTheSessionGoesAsUsual)
{
    LaunchWithPlantedCopies();
    ASSERT_NO_FATAL_FAILURE(
        ExpectACopyLoadedHereToRecordItself(App().ExeFolder().parent_path() / L"control"));

    ASSERT_NO_FATAL_FAILURE(MeasureAndLeave(true));
    ClickToolbarButton(ID_USE_ZOOM);
    ASSERT_TRUE(WaitFor([&] { return !Toolbar().IsChecked(ID_USE_ZOOM); })) << "zoom stays on";
    ASSERT_NO_FATAL_FAILURE(MeasureAndLeave(false));
    ASSERT_NO_FATAL_FAILURE(PinAndSave());
    ASSERT_NO_FATAL_FAILURE(OpenSetupAndItsColorDialog());
    ASSERT_NO_FATAL_FAILURE(OpenAndCloseAboutBox());
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit()) << "the program does not end";
    EXPECT_EQ("0", IniValue(IniText(), "MainDlg", "ZoomDlg").value_or("<none>"));

    const std::filesystem::path folder =
        GetParam().place == Place::BesideTheProgram ? App().ExeFolder() : App().WorkingDirectory();
    EXPECT_EQ(std::nullopt, LoadRecord(folder)) << "planted copies ran in the program";
}

INSTANTIATE_TEST_SUITE_P(Places, DllPlanting,
                         testing::Values(PlantingCase{"BesideTheProgram", Place::BesideTheProgram},
                                         PlantingCase{"InTheWorkingFolder",
                                                      Place::InTheWorkingFolder}),
                         CaseName{});

}  // namespace
}  // namespace e2e
