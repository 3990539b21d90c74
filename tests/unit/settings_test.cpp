/*
 * Checks that Settings loads from and saves to a profile of section and key texts, and that it
 * hands out values and window places the windows can use. The tests run against in-memory doubles:
 * FakeProfile stands for the INI file and FakeDialog for the main window and its monitors. The
 * fixture SettingsTest ties them together: Store puts texts into the profile, Load reads them into
 * `settings` and opens the dialog with them, and Save writes `settings` back together with the
 * dialog's rectangle. Saved texts land in the same store that loads read from, so a test can save
 * and then load, and what the tests inspect afterwards is the profile's log, the dialog's moves
 * and the Settings object. The parameterized suites each pair a case struct with a fixture class,
 * one test body and a table of cases.
 */
#include "settings/settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "settings/window_place.h"
#include "tests/original_keys.h"
#include "tests/unit/test_support.h"

namespace {

// The INI file: serves stored texts, reads integers as the platform does
// (negative values negative, absent keys the default) and records every
// read and write in order. Writes also update the stored texts, so a save
// can be loaded again.
class FakeProfile final : public ProfileStore {
public:
    // One logged write. An integer is held as its decimal text, so a single list can hold both
    // kinds of write in call order, and `kind` tells which method made it.
    struct Write {
        enum Kind { Int, Text } kind;
        std::string section;
        std::string key;
        std::u16string value;

        // `kind` takes part in the comparison: the text "1" written through writeString does not
        // equal the integer 1 written through writeInt.
        friend bool operator==(const Write&, const Write&) = default;
        // gtest finds this by argument-dependent lookup and uses it in failure messages, for
        // example "int [MainDlg] TopMost=1".
        friend void PrintTo(const Write& w, std::ostream* os)
        {
            *os << (w.kind == Int ? "int " : "text ") << "[" << w.section << "] " << w.key << "="
                << Utf8(w.value);
        }
    };

    // The text `value` (UTF-8) under that key.
    void Set(const std::string& section, const std::string& key, std::string_view value)
    {
        // Replaces an earlier text of that key and leaves `writes` alone, so preparing a file does
        // not show up as part of a save.
        m_values[{section, key}] = Utf16(value);
    }

    // An absent key gives the default, but a key that is present gives whatever its text parses
    // to, even if that is 0.
    int32_t getInt(const char* section, const char* key, int32_t defaultValue) override
    {
        // Logged before the lookup, so a read of an absent key counts too.
        // LoadReadsEveryKeyInOrder depends on this, since it loads from an empty profile.
        reads.emplace_back(section, key);
        const std::optional<std::u16string> text = Find(section, key);
        if (!text)
            return defaultValue;
        // strtol stops at the first character that does not belong to the number and gives 0 where
        // there is none. Tray stored as "yes" therefore reads as 0 and not as the default, which
        // is what the TrayTextIsOff case expects.
        return static_cast<int32_t>(std::strtol(Utf8(*text).c_str(), nullptr, 10));
    }

    // An absent key and a stored empty text both come back as the empty string, so a caller cannot
    // tell them apart here. The unit cases Absent and Empty both end at 1.0.
    std::u16string getString(const char* section, const char* key) override
    {
        reads.emplace_back(section, key);
        return Find(section, key).value_or(u"");
    }

    // The number becomes signed decimal text, the form getInt parses again on a later load.
    bool writeInt(const char* section, const char* key, int32_t value) override
    {
        return Record({Write::Int, section, key, Utf16(std::to_string(value))});
    }

    bool writeString(const char* section, const char* key, std::u16string_view text) override
    {
        // Copies the characters out of the view, because the log outlives the caller's buffer.
        return Record({Write::Text, section, key, std::u16string(text)});
    }

    // The write of that key, if there was one.
    std::optional<Write> WriteOf(const std::string& section, const std::string& key) const
    {
        // The search runs in write order and gives the first match. After two saves into one
        // profile it would report the older write, so a test that saves twice clears `writes` in
        // between.
        for (const Write& w : writes) {
            if (w.section == section && w.key == key)
                return w;
        }
        return std::nullopt;
    }

    // The key that does not reach the file, as a read-only file refuses it.
    std::optional<std::pair<std::string, std::string>> refused;

    // {section, key} of each getInt and getString call, in call order. Nothing here empties it, so
    // a second load into the same profile appends to it.
    std::vector<std::pair<std::string, std::string>> reads;
    // Attempted writes in call order, the refused one included. The stored texts, not this log,
    // show what reached the file.
    std::vector<Write> writes;

private:
    // Logs first and refuses afterwards. That order lets a test see that a save went on past a
    // refused key, while the stored text of that key stays as it was.
    bool Record(const Write& w)
    {
        writes.push_back(w);
        // Section and key must both match, because names such as DlgX exist under ZoomDlg as well
        // as under MainDlg.
        if (refused && refused->first == w.section && refused->second == w.key)
            return false;
        m_values[{w.section, w.key}] = w.value;
        return true;
    }

    // Keeps "absent" (nullopt) apart from "present but empty" (an empty text). getInt needs the
    // difference: the first gives its default, the second parses to 0.
    std::optional<std::u16string> Find(const std::string& section, const std::string& key) const
    {
        const auto it = m_values.find({section, key});
        if (it == m_values.end())
            return std::nullopt;
        return it->second;
    }

    // Keyed by {section, key}, with integers and texts alike held as UTF-16 text. Filled by Set
    // and by the writes that are not refused.
    std::map<std::pair<std::string, std::string>, std::u16string> m_values;
};

// The main dialog as the settings see it: the window the save takes its place
// from, and the monitors its stored place must be reachable on.
struct FakeDialog {
    // What the main dialog passes to the save: nothing while it is minimized.
    std::optional<Rect> Window() const
    {
        // The explicit std::optional<Rect> is needed: std::nullopt and a plain Rect have no common
        // type for the conditional operator.
        return minimized ? std::nullopt : std::optional<Rect>(rect);
    }
    // Goes where the main dialog goes when it opens with `settings`.
    void Open(const Settings& settings)
    {
        // A move is recorded only if dialogPlace returns a point, so empty `moves` after a load
        // means that the dialog stayed where it was.
        if (const std::optional<Point> place = settings.dialogPlace(SizeOf(rect), 26, monitors))
            moves.push_back(*place);
    }

    // Set by a test before Save. Window() then returns nothing and the save has no place to take.
    bool minimized = false;
    // Edges in the order left, top, right, bottom, so the window is 220 wide and 130 high. Load
    // uses its size for the reachability check and Save uses its edges as the place to store.
    Rect rect{300, 200, 520, 330};
    // The primary monitor and one on its left that reaches higher.
    std::vector<Rect> monitors{{0, 0, 1920, 1040}, {-1600, -300, 0, 900}};
    // One point for each Open that found a usable place, in call order.
    std::vector<Point> moves;
};

// The expected counterpart of writeInt. It formats the number in the same way, so the two compare
// equal as text.
FakeProfile::Write IntWrite(const char* section, const char* key, int32_t value)
{
    return {FakeProfile::Write::Int, section, key, Utf16(std::to_string(value))};
}

// `text` in UTF-8.
FakeProfile::Write TextWrite(const char* section, const char* key, const char* text)
{
    return {FakeProfile::Write::Text, section, key, Utf16(text)};
}

// One line of the file to be loaded, its value as UTF-8 text even for integers. The pointers are
// not owned; the case tables give string literals, which live as long as the program.
struct Stored {
    const char* section;
    const char* key;
    const char* value;
};

// Shared by the tests below. gtest builds a new fixture object for each test, so stored texts,
// logs and settings do not carry over from one case to the next.
class SettingsTest : public ::testing::Test {
protected:
    // Has to run before Load, which takes its values from the profile at that moment.
    void Store(const std::vector<Stored>& entries)
    {
        for (const Stored& e : entries)
            profile.Set(e.section, e.key, e.value);
    }

    // Replaces `settings` as a whole, so values a test assigned earlier are gone unless a save put
    // them into the profile. It then opens the dialog, which may add one entry to `dialog.moves`.
    void Load()
    {
        settings = Settings::load(profile);
        dialog.Open(settings);
    }

    // Overwrites `settings.userUnit` with `unit` before saving, so a loaded unit does not survive
    // this call. A test that wants to keep it calls settings.save directly. Returns what save
    // reports.
    bool Save(double unit)
    {
        settings.userUnit = unit;
        return settings.save(profile, dialog.Window());
    }

    // File, window and settings under test. Load and Save carry values between the three, and
    // tests may also change each one directly in between.
    FakeProfile profile;
    FakeDialog dialog;
    Settings settings;
};

// ---------------------------------------------------------------------------
// load

struct LoadCase {
    // Printed by PrintTo to identify the case in gtest's output.
    const char* name;
    std::vector<Stored> entries;
    // Written as the defaults with a few members changed, so Settings{} means that the stored text
    // was rejected or came out equal to the default.
    Settings expected;
    // Where the dialog goes after the load; empty if it stays put.
    std::vector<Point> moves;
};

// Without this overload gtest would fall back to dumping the bytes of the struct. The same holds
// for the PrintTo functions of the other case types.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes WithParamInterface and not TestWithParam, because SettingsTest already derives from
// ::testing::Test and TestWithParam would bring in a second Test base. The other parameterized
// fixtures are built in the same way.
class SettingsLoad : public SettingsTest, public ::testing::WithParamInterface<LoadCase> {};

// Checks both results of one Load: the values read, and whether the dialog followed the stored
// place.
TEST_P(SettingsLoad, AppliesTheLoadRules)
{
    Store(GetParam().entries);
    Load();
    EXPECT_EQ(settings, GetParam().expected);
    EXPECT_EQ(dialog.moves, GetParam().moves);
}

// Pen size and zoom sizes are dropped unless above 0: PenSize "-1" leaves the default. Switches
// come down to 0 or 1: Tray "-2" gives 1. Shape 5, 7 and -1 fall back to the default. For the main
// dialog, a place with -1 on either axis is kept in Settings but produces no move. At {1850, -10}
// the 220 wide window still has 70 pixels on the primary monitor, which ends at 1920, so the
// dialog goes there; at {-2000, 300} it ends at -1780, left of the leftmost edge at -1600, so it
// does not.
INSTANTIATE_TEST_SUITE_P(
    Rules, SettingsLoad,
    ::testing::Values(
        LoadCase{"NoFile", {}, Settings{}, {}},
        LoadCase{"PenSizeZero", {{"PseudoDesktop", "PenSize", "0"}}, Settings{}, {}},
        LoadCase{"PenSizeNegative", {{"PseudoDesktop", "PenSize", "-1"}}, Settings{}, {}},
        LoadCase{"PenSizeTaken", {{"PseudoDesktop", "PenSize", "7"}}, Settings{.penSize = 7}, {}},
        LoadCase{"PenColorTaken",
                 {{"PseudoDesktop", "PenColor", "255"}},
                 Settings{.penColor = 0xFF},
                 {}},
        LoadCase{"PenColorNegativeIsAllBits",
                 {{"PseudoDesktop", "PenColor", "-1"}},
                 Settings{.penColor = 0xFFFFFFFF},
                 {}},
        LoadCase{"WidthNegative", {{"ZoomDlg", "Width", "-5"}}, Settings{}, {}},
        LoadCase{"HeightZero", {{"ZoomDlg", "Height", "0"}}, Settings{}, {}},
        LoadCase{"ZoomZero", {{"ZoomDlg", "Zoom", "0"}}, Settings{}, {}},
        // Outside the Setup dialog's ranges, yet taken: the load checks > 0 only.
        LoadCase{
            "ZoomSizesTaken",
            {{"ZoomDlg", "Width", "5000"}, {"ZoomDlg", "Height", "50"}, {"ZoomDlg", "Zoom", "1"}},
            Settings{.zoomWidth = 5000, .zoomHeight = 50, .zoomRatio = 1},
            {}},
        // Left of or above the primary monitor: Settings::zoomPlace decides.
        LoadCase{"ZoomPositionZeroAndNegativeTaken",
                 {{"ZoomDlg", "DlgX", "0"}, {"ZoomDlg", "DlgY", "-3"}},
                 Settings{.zoomX = 0, .zoomY = -3},
                 {}},
        LoadCase{"ZoomPositionTaken",
                 {{"ZoomDlg", "DlgX", "300"}, {"ZoomDlg", "DlgY", "1"}},
                 Settings{.zoomX = 300, .zoomY = 1},
                 {}},
        LoadCase{"GuideTakenAsRead",
                 {{"ZoomDlg", "GuideColor", "16711680"}, {"ZoomDlg", "GuideXOR", "5"}},
                 Settings{.guideColor = 0xFF0000, .guideXor = 5},
                 {}},
        LoadCase{
            "GuideXorNegativeKept", {{"ZoomDlg", "GuideXOR", "-2"}}, Settings{.guideXor = -2}, {}},
        LoadCase{"ColorInfoOn", {{"ZoomDlg", "ColorInfo", "1"}}, Settings{.colorInfo = 1}, {}},
        LoadCase{"ColorInfoMinusOneIsOn",
                 {{"ZoomDlg", "ColorInfo", "-1"}},
                 Settings{.colorInfo = 1},
                 {}},
        LoadCase{"ColorInfoOff", {{"ZoomDlg", "ColorInfo", "0"}}, Settings{}, {}},
        LoadCase{"TopMostFiveIsOn", {{"MainDlg", "TopMost", "5"}}, Settings{.topMost = 1}, {}},
        LoadCase{"LabelOff", {{"PseudoDesktop", "Label", "0"}}, Settings{.label = 0}, {}},
        LoadCase{"LabelSevenIsOn", {{"PseudoDesktop", "Label", "7"}}, Settings{}, {}},
        LoadCase{"AllMonitorsOff",
                 {{"PseudoDesktop", "AllMonitors", "0"}},
                 Settings{.allMonitors = 0},
                 {}},
        LoadCase{
            "AllMonitorsMinusThreeIsOn", {{"PseudoDesktop", "AllMonitors", "-3"}}, Settings{}, {}},
        LoadCase{"CopyFormatTaken",
                 {{"MainDlg", "CopyFormat", "{dist} px"}},
                 Settings{.copyFormat = u"{dist} px"},
                 {}},
        LoadCase{"CopyFormatEmptyIsTheDefault", {{"MainDlg", "CopyFormat", ""}}, Settings{}, {}},
        // UTF-16 from the file to the clipboard: nothing on the way narrows it.
        LoadCase{"CopyFormatJapaneseTaken",
                 {{"MainDlg", "CopyFormat", "幅 {dx} × 高さ {dy} \U0001F4CF"}},
                 Settings{.copyFormat = u"幅 {dx} × 高さ {dy} \U0001F4CF"},
                 {}},
        LoadCase{"HotkeyTaken",
                 {{"MainDlg", "Hotkey", "Ctrl+Shift+M"}},
                 Settings{.hotKey = u"Ctrl+Shift+M"},
                 {}},
        // Registered as none, and written back as it was.
        LoadCase{"HotkeyUnreadableKeptAsRead",
                 {{"MainDlg", "Hotkey", "Ctrl+Banana"}},
                 Settings{.hotKey = u"Ctrl+Banana"},
                 {}},
        LoadCase{"TrayOn", {{"MainDlg", "Tray", "1"}}, Settings{.tray = 1}, {}},
        LoadCase{"TrayMinusTwoIsOn", {{"MainDlg", "Tray", "-2"}}, Settings{.tray = 1}, {}},
        LoadCase{"TrayTextIsOff", {{"MainDlg", "Tray", "yes"}}, Settings{}, {}},
        LoadCase{
            "ZoomUseNegativeIsOn", {{"MainDlg", "ZoomDlg", "-2"}}, Settings{.zoomEnabled = 1}, {}},
        LoadCase{"ZoomUseSectionNotConfused", {{"ZoomDlg", "ZoomDlg", "1"}}, Settings{}, {}},
        LoadCase{"ShapeSevenIsLine", {{"MainDlg", "Shape", "7"}}, Settings{}, {}},
        LoadCase{"ShapeMinusOneIsLine", {{"MainDlg", "Shape", "-1"}}, Settings{}, {}},
        LoadCase{
            "ShapeCircle", {{"MainDlg", "Shape", "2"}}, Settings{.shape = ShapeKind::Circle}, {}},
        LoadCase{"ShapePolyLine",
                 {{"MainDlg", "Shape", "3"}},
                 Settings{.shape = ShapeKind::PolyLine},
                 {}},
        // Written by this program for the spacing tool; an older one reads it as Line.
        LoadCase{"ShapeFourIsSpacing",
                 {{"MainDlg", "Shape", "4"}},
                 Settings{.shape = ShapeKind::Spacing},
                 {}},
        LoadCase{"ShapeFiveIsLine", {{"MainDlg", "Shape", "5"}}, Settings{}, {}},
        LoadCase{"EdgeSettingsTaken",
                 {{"PseudoDesktop", "EdgeTolerance", "10"}, {"PseudoDesktop", "SnapRadius", "0"}},
                 Settings{.edgeTolerance = 10, .snapRadius = 0},
                 {}},
        // Kept as read for the save; the overlay takes them into their ranges.
        LoadCase{"EdgeSettingsOutOfRangeKept",
                 {{"PseudoDesktop", "EdgeTolerance", "300"}, {"PseudoDesktop", "SnapRadius", "-4"}},
                 Settings{.edgeTolerance = 300, .snapRadius = -4},
                 {}},
        LoadCase{"WaitTimeNegativeTaken",
                 {{"MainDlg", "WaitTime", "-20"}},
                 Settings{.waitTime = -20},
                 {}},
        LoadCase{"MainOnlyXMinusOne",
                 {{"MainDlg", "DlgX", "-1"}, {"MainDlg", "DlgY", "200"}},
                 Settings{.dlgX = -1, .dlgY = 200},
                 {}},
        LoadCase{"MainOnlyYMinusOne",
                 {{"MainDlg", "DlgX", "300"}, {"MainDlg", "DlgY", "-1"}},
                 Settings{.dlgX = 300, .dlgY = -1},
                 {}},
        LoadCase{"MainOnlyXStored", {{"MainDlg", "DlgX", "300"}}, Settings{.dlgX = 300}, {}},
        LoadCase{"MainBothStored",
                 {{"MainDlg", "DlgX", "300"}, {"MainDlg", "DlgY", "200"}},
                 Settings{.dlgX = 300, .dlgY = 200},
                 {{300, 200}}},
        LoadCase{"MainLeftOfThePrimaryMonitor",
                 {{"MainDlg", "DlgX", "-1200"}, {"MainDlg", "DlgY", "-2"}},
                 Settings{.dlgX = -1200, .dlgY = -2},
                 {{-1200, -2}}},
        LoadCase{"MainAtTheOrigin",
                 {{"MainDlg", "DlgX", "0"}, {"MainDlg", "DlgY", "0"}},
                 Settings{.dlgX = 0, .dlgY = 0},
                 {{0, 0}}},
        // A place whose title bar no monitor shows is read, and not gone to.
        LoadCase{"MainFarBeyondEveryMonitor",
                 {{"MainDlg", "DlgX", "2000000000"}, {"MainDlg", "DlgY", "2000000000"}},
                 Settings{.dlgX = 2000000000, .dlgY = 2000000000},
                 {}},
        LoadCase{"MainAboveEveryMonitor",
                 {{"MainDlg", "DlgX", "300"}, {"MainDlg", "DlgY", "-400"}},
                 Settings{.dlgX = 300, .dlgY = -400},
                 {}},
        LoadCase{"MainLeftOfEveryMonitor",
                 {{"MainDlg", "DlgX", "-2000"}, {"MainDlg", "DlgY", "300"}},
                 Settings{.dlgX = -2000, .dlgY = 300},
                 {}},
        LoadCase{"MainPartlyOffButGrabbable",
                 {{"MainDlg", "DlgX", "1850"}, {"MainDlg", "DlgY", "-10"}},
                 Settings{.dlgX = 1850, .dlgY = -10},
                 {{1850, -10}}}),
    CaseName());

// ---------------------------------------------------------------------------
// The zoom window's place, loaded and checked against the monitors

// The zoom window of the default sizes (51 x 41, five times) in its frame.
constexpr Size kZoomWindow{263, 233};
// Passed to zoomPlace as the title bar height. The window above is 8 wider and 28 higher than its
// content of 255 x 205.
constexpr int32_t kZoomCaption = 20;

// Differs from LoadCase in bringing its own monitors, since the answer depends on the stored place
// and on the monitors together.
struct ZoomPlaceCase {
    const char* name;
    std::vector<Stored> entries;
    // Handed to zoomPlace directly; the monitors of `dialog` play no part in the result.
    std::vector<Rect> workAreas;
    // {10, 10} is the place used when nothing is stored or when the stored place cannot be
    // reached.
    Point opensAt;
};

void PrintTo(const ZoomPlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZoomPlace : public SettingsTest, public ::testing::WithParamInterface<ZoomPlaceCase> {};

// zoomPlace decides at the time of the call, from the loaded position and the monitors it is
// given. Load itself keeps the position as read, reachable or not.
TEST_P(ZoomPlace, IsTheStoredOneWhereTheTitleBarCanBeReached)
{
    Store(GetParam().entries);
    Load();
    EXPECT_EQ(settings.zoomPlace(kZoomWindow, kZoomCaption, GetParam().workAreas),
              GetParam().opensAt);
}

// A missing axis is filled in by itself: DlgX -900 alone gives {-900, 10}. An unreachable place is
// dropped on both axes: {300, -700} without a monitor above gives {10, 10}, not {300, 10}. The
// last two cases fix the limit at the left edge: the window is 263 wide, so at -199 it reaches to
// 64 and is accepted, while at -200 it reaches to 63 and is refused. SmallestIntegers requires
// that extreme coordinates also end at the fallback.
INSTANTIATE_TEST_SUITE_P(
    Places, ZoomPlace,
    ::testing::Values(ZoomPlaceCase{"NothingStored", {}, kOneMonitor, {10, 10}},
                      ZoomPlaceCase{"OnThePrimary",
                                    {{"ZoomDlg", "DlgX", "300"}, {"ZoomDlg", "DlgY", "200"}},
                                    kOneMonitor,
                                    {300, 200}},
                      ZoomPlaceCase{"AtTheOrigin",
                                    {{"ZoomDlg", "DlgX", "0"}, {"ZoomDlg", "DlgY", "0"}},
                                    kOneMonitor,
                                    {0, 0}},
                      ZoomPlaceCase{"OnAMonitorLeftOfThePrimary",
                                    {{"ZoomDlg", "DlgX", "-900"}, {"ZoomDlg", "DlgY", "-40"}},
                                    kMonitorOnTheLeft,
                                    {-900, -40}},
                      ZoomPlaceCase{"OnAMonitorAboveThePrimary",
                                    {{"ZoomDlg", "DlgX", "300"}, {"ZoomDlg", "DlgY", "-700"}},
                                    kMonitorAbove,
                                    {300, -700}},
                      ZoomPlaceCase{"OnTheSecondMonitorOnTheRight",
                                    {{"ZoomDlg", "DlgX", "1500"}, {"ZoomDlg", "DlgY", "200"}},
                                    kSideBySide,
                                    {1500, 200}},
                      ZoomPlaceCase{"OnlyTheLeftMonitorsAxisStored",
                                    {{"ZoomDlg", "DlgX", "-900"}},
                                    kMonitorOnTheLeft,
                                    {-900, 10}},
                      // The monitor is gone, or the number was never a place.
                      ZoomPlaceCase{"LeftOfThePrimaryWithNoMonitorThere",
                                    {{"ZoomDlg", "DlgX", "-900"}, {"ZoomDlg", "DlgY", "200"}},
                                    kOneMonitor,
                                    {10, 10}},
                      ZoomPlaceCase{"AboveThePrimaryWithNoMonitorThere",
                                    {{"ZoomDlg", "DlgX", "300"}, {"ZoomDlg", "DlgY", "-700"}},
                                    kMonitorOnTheLeft,
                                    {10, 10}},
                      ZoomPlaceCase{"BelowTheSmallerMonitor",
                                    {{"ZoomDlg", "DlgX", "1500"}, {"ZoomDlg", "DlgY", "900"}},
                                    kSideBySide,
                                    {10, 10}},
                      ZoomPlaceCase{
                          "SmallestIntegers",
                          {{"ZoomDlg", "DlgX", "-2147483648"}, {"ZoomDlg", "DlgY", "-2147483648"}},
                          kMonitorOnTheLeft,
                          {10, 10}},
                      // Partly off the left edge, a grip of the title bar still on the monitor.
                      ZoomPlaceCase{"PartlyOffTheLeftEdge",
                                    {{"ZoomDlg", "DlgX", "-199"}, {"ZoomDlg", "DlgY", "300"}},
                                    kOneMonitor,
                                    {-199, 300}},
                      ZoomPlaceCase{"OnePixelTooFarLeft",
                                    {{"ZoomDlg", "DlgX", "-200"}, {"ZoomDlg", "DlgY", "300"}},
                                    kOneMonitor,
                                    {10, 10}}),
    CaseName());

// Runs on an empty profile, which shows that a load asks for each key even if the file has none,
// asks once for each, and writes nothing.
TEST_F(SettingsTest, LoadReadsEveryKeyInOrder)
{
    Load();
    // The read order differs from the write order that SaveWritesEveryKeyInOrder expects. A key
    // added to the load needs an entry here at the position where it is read.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"PseudoDesktop", "PenSize"},
        {"PseudoDesktop", "PenColor"},
        {"ZoomDlg", "Width"},
        {"ZoomDlg", "Height"},
        {"ZoomDlg", "Zoom"},
        {"ZoomDlg", "DlgX"},
        {"ZoomDlg", "DlgY"},
        {"ZoomDlg", "GuideColor"},
        {"ZoomDlg", "GuideXOR"},
        {"MainDlg", "UserUnit"},
        {"MainDlg", "TopMost"},
        {"MainDlg", "ZoomDlg"},
        {"MainDlg", "Shape"},
        {"MainDlg", "WaitTime"},
        {"MainDlg", "DlgX"},
        {"MainDlg", "DlgY"},
        {"PseudoDesktop", "Label"},
        {"MainDlg", "CopyFormat"},
        {"PseudoDesktop", "EdgeTolerance"},
        {"PseudoDesktop", "SnapRadius"},
        {"PseudoDesktop", "AllMonitors"},
        {"ZoomDlg", "ColorInfo"},
        {"MainDlg", "Hotkey"},
        {"MainDlg", "Tray"},
    };
    EXPECT_EQ(profile.reads, expected);
    EXPECT_TRUE(profile.writes.empty());
}

// ---------------------------------------------------------------------------
// "UserUnit"

struct UnitCase {
    // Shown by PrintTo to identify the case.
    const char* name;
    std::optional<const char*> text;  // nullopt: the key is absent
    // Compared exactly. The expected numbers are therefore float values widened to double, not the
    // decimal values the texts spell.
    double unit;
};

void PrintTo(const UnitCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsUnit : public SettingsTest, public ::testing::WithParamInterface<UnitCase> {};

// The text is parsed to a float and then widened, so "2.54" loads as 2.5399999618530273. A parser
// that went straight to double would fail the Inch cases.
TEST_P(SettingsUnit, ScansTheTextThroughSinglePrecision)
{
    // For nullopt the key is not set at all, which keeps the Absent case distinct from the Empty
    // one in the profile.
    if (GetParam().text)
        profile.Set("MainDlg", "UserUnit", *GetParam().text);
    Load();
    EXPECT_EQ(settings.userUnit, GetParam().unit);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsUnit,
    ::testing::Values(
        UnitCase{"Absent", std::nullopt, 1.0}, UnitCase{"Empty", "", 1.0},
        UnitCase{"Inch", "2.540000", 2.5399999618530273},
        UnitCase{"ShortInch", "2.54", static_cast<double>(2.54f)},
        UnitCase{"TrailingLetters", "12.5abc", 12.5},
        UnitCase{"LeadingSpaceAndMinus", "  -3", -3.0}, UnitCase{"TabAndPlus", "\t+4", 4.0},
        UnitCase{"NoIntegerPart", ".5", 0.5}, UnitCase{"NoFraction", "5.", 5.0},
        UnitCase{"Exponent", "1e3", 1000.0},
        UnitCase{"NegativeExponentAndTrailer", "2.5E-1x", 0.25},
        UnitCase{"ExponentWithoutDigits", "1e", 1.0},
        UnitCase{"SignedExponentWithoutDigits", "7e+", 7.0}, UnitCase{"SavedTiny", "0.000000", 0.0},
        UnitCase{"SinglePrecisionRounding", "123456789", 123456792.0},
        UnitCase{"LongText", "0.1000000000000000055511151231257827", static_cast<double>(0.1f)},
        UnitCase{"LargestFloat", "340282346638528859811704183484516925440.000000",
                 static_cast<double>(std::numeric_limits<float>::max())},
        UnitCase{"Subnormal", "1e-40", static_cast<double>(1e-40f)},
        UnitCase{"Underflow", "1e-50", 0.0},
        UnitCase{"LongZeroFractionUnderflow",
                 "0.00000000000000000000000000000000000000000000000000000000000001", 0.0},
        UnitCase{"FloatOverflow", "3.5e38", 1.0}, UnitCase{"NegativeFloatOverflow", "-1e39", 1.0},
        UnitCase{"LongIntegerOverflow", "1000000000000000000000000000000000000000000000", 1.0},
        UnitCase{"HugeExponent", "1e99999999999999999999", 1.0},
        UnitCase{"Garbage", "garbage", 1.0}, UnitCase{"SpacesOnly", "   ", 1.0},
        UnitCase{"SignOnly", "-", 1.0}, UnitCase{"PointOnly", ".", 1.0},
        UnitCase{"NotANumber", "nan", 1.0}, UnitCase{"Infinity", "inf", 1.0},
        UnitCase{"NegativeInfinity", "-infinity", 1.0},
        // The scan knows no hexadecimal: "0" followed by letters.
        UnitCase{"Hexadecimal", "0x10", 0.0}, UnitCase{"LocaleComma", "2,54", 2.0},
        // A character beyond ASCII ends the number as a letter does; none is a digit.
        UnitCase{"JapaneseAfter", "2.5倍", 2.5}, UnitCase{"FullWidthDigits", "２.５", 1.0}),
    CaseName());

// With 15 significant digits the step through float becomes visible. A unit kept in double
// precision would print as "2.54" here.
TEST_F(SettingsTest, UnitOfAnInchShowsWithItsSinglePrecisionDigits)
{
    profile.Set("MainDlg", "UserUnit", "2.540000");
    Load();
    // Large enough for every "%.15g" result: sign, 15 digits, point and exponent come to at most
    // 22 characters, plus the terminator.
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.15g", settings.userUnit);
    EXPECT_STREQ(shown, "2.53999996185303");
}

// ---------------------------------------------------------------------------
// save

TEST_F(SettingsTest, SaveWritesEveryKeyInOrder)
{
    // Designated initializers have to follow the declaration order of Settings. Label, copy
    // format, colour info, hotkey and tray are left at their defaults, which is why their keys are
    // missing from the expected list. dlgX and dlgY are given values unlike the window's, so that
    // the wrong source would show.
    settings = Settings{.topMost = 1,
                        .zoomEnabled = 1,
                        .shape = ShapeKind::Circle,
                        .waitTime = 250,
                        .dlgX = 5,
                        .dlgY = 6,
                        .penSize = 4,
                        .penColor = 0x123456,
                        .edgeTolerance = 12,
                        .snapRadius = 20,
                        .allMonitors = 0,
                        .zoomWidth = 61,
                        .zoomHeight = 31,
                        .zoomRatio = 7,
                        .zoomX = 20,
                        .zoomY = 30,
                        .guideColor = 0x00FF00,
                        .guideXor = 2};
    // Left 300 and top 200 are the numbers expected as MainDlg DlgX and DlgY below.
    dialog.rect = {300, 200, 520, 330};

    // The unit goes out as text with six decimals, hence "2.540000" below.
    Save(2.54);

    // The main dialog's place comes last, so a save without a window ends at WaitTime.
    // SaveWhileMinimizedKeepsTheMainDialogPosition counts on that.
    const std::vector<FakeProfile::Write> expected{
        IntWrite("ZoomDlg", "DlgX", 20),
        IntWrite("ZoomDlg", "DlgY", 30),
        IntWrite("ZoomDlg", "Width", 61),
        IntWrite("ZoomDlg", "Height", 31),
        IntWrite("ZoomDlg", "Zoom", 7),
        IntWrite("ZoomDlg", "GuideColor", 0x00FF00),
        IntWrite("ZoomDlg", "GuideXOR", 2),
        IntWrite("PseudoDesktop", "PenSize", 4),
        IntWrite("PseudoDesktop", "PenColor", 0x123456),
        IntWrite("PseudoDesktop", "EdgeTolerance", 12),
        IntWrite("PseudoDesktop", "SnapRadius", 20),
        IntWrite("PseudoDesktop", "AllMonitors", 0),
        TextWrite("MainDlg", "UserUnit", "2.540000"),
        IntWrite("MainDlg", "TopMost", 1),
        IntWrite("MainDlg", "ZoomDlg", 1),
        IntWrite("MainDlg", "Shape", 2),
        IntWrite("MainDlg", "WaitTime", 250),
        // From the window, not from what the load read.
        IntWrite("MainDlg", "DlgX", 300),
        IntWrite("MainDlg", "DlgY", 200),
    };
    EXPECT_EQ(profile.writes, expected);
    EXPECT_TRUE(dialog.moves.empty());
}

// The keys the program has always had (kOriginalKeys), {section, key}: written at every
// save. Every other row of the table is a key added since, written only once set.
std::vector<std::pair<std::string, std::string>> OriginalKeys()
{
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& key : kOriginalKeys)
        keys.emplace_back(key[0], key[1]);
    return keys;
}

bool IsOriginal(const SettingRow& row)
{
    // The string_view comparison looks at the characters; comparing the pointers would depend on
    // where the literals happen to be stored. The section has to match too, because DlgX and DlgY
    // occur in two sections.
    return std::ranges::any_of(kOriginalKeys, [&](const auto& key) {
        return std::string_view(key[0]) == row.section && std::string_view(key[1]) == row.key;
    });
}

// `settings` with the row's value changed from its default.
void ChangeFromDefault(Settings& settings, const SettingRow& row)
{
    // row.field is a variant of member pointers. The visitor is instantiated for each member type
    // and changes the member of `settings` that the pointer selects.
    std::visit(
        [&](auto field) {
            // Must be a reference, so that the assignments below reach `settings` and not a copy.
            auto& value = settings.*field;
            using Value = std::remove_reference_t<decltype(value)>;
            // The choice has to be made at compile time, since appending text, for instance, does
            // not compile for an integer member. Each branch gives a value different from the
            // present one: numbers other than 0 become 0, and 0 becomes 1. The result need not be
            // one a load would accept, as it is only saved.
            if constexpr (std::is_same_v<Value, std::u16string>)
                value += u"x";
            else if constexpr (std::is_same_v<Value, ShapeKind>)
                value = value == ShapeKind::Rect ? ShapeKind::Circle : ShapeKind::Rect;
            else if constexpr (std::is_same_v<Value, double>)
                value += 1.0;
            else
                value = value == 0 ? 1 : 0;
        },
        row.field);
}

// Drops kinds and values but keeps order and repeats, so comparing with OriginalKeys also catches
// a key written twice or out of place.
std::vector<std::pair<std::string, std::string>> WrittenKeys(const FakeProfile& profile)
{
    std::vector<std::pair<std::string, std::string>> keys;
    for (const FakeProfile::Write& w : profile.writes)
        keys.emplace_back(w.section, w.key);
    return keys;
}

// A save at the defaults into an empty file writes the original keys alone, in their
// order: the file an older program wrote, byte for byte.
TEST_F(SettingsTest, SaveAtTheDefaultsWritesTheOriginalKeysAlone)
{
    // 1.0 is the unit an empty file loads as, so Save leaves every member at its default here.
    Save(1.0);
    EXPECT_EQ(WrittenKeys(profile), OriginalKeys());
}

// Every row beyond the original set: not written at its default while the file does not
// hold it; written once changed; and written again at its default once the file holds
// it. The original rows are written at the default as well.
TEST_F(SettingsTest, KeysBeyondTheOriginalSetAreWrittenOnlyOnceSet)
{
    // Runs over the table itself, so a new row is covered without a change here. It has to be
    // marked WhenSet unless it is also in kOriginalKeys.
    for (const SettingRow& row : kSettingsTable) {
        // The checks below run once for each row from the same lines, so the trace is what names
        // the row in a failure.
        SCOPED_TRACE(std::string(row.section) + " " + row.key);
        const bool original = IsOriginal(row);
        EXPECT_EQ(row.write, original ? SettingWrite::Always : SettingWrite::WhenSet);
        const auto written = [&](const FakeProfile& saved) {
            return saved.WriteOf(row.section, row.key).has_value();
        };

        // A new profile for each row: a key left over from an earlier row would count as already
        // held by the file and would be written at its default.
        FakeProfile atDefault;
        // The dialog is not minimized here, so a window is passed. Without one the rows for
        // MainDlg DlgX and DlgY would not be written, and they would fail the check below.
        ASSERT_TRUE(Settings{}.save(atDefault, dialog.Window()));
        EXPECT_EQ(original, written(atDefault)) << "at the default, not in the file";

        FakeProfile changed;
        Settings set;
        ChangeFromDefault(set, row);
        ASSERT_TRUE(set.save(changed, dialog.Window()));
        EXPECT_TRUE(written(changed)) << "changed";

        // Original rows are written at the default in any case, so the step with the key already
        // in the file would show nothing about them.
        if (original)
            continue;
        // The file holds it now: back at the default, it is written again, as the default.
        changed.writes.clear();
        // Uses the same profile as the step before. Only its log was cleared; the changed value is
        // still stored, and that makes this save write the default over it. If the key were
        // skipped, the old value would return at the next load.
        ASSERT_TRUE(Settings{}.save(changed, dialog.Window()));
        EXPECT_TRUE(written(changed)) << "back at the default, in the file";
        // Compares just this row's member, through the same kind of member pointer visit as in
        // ChangeFromDefault.
        const Settings reread = Settings::load(changed);
        EXPECT_TRUE(
            std::visit([&](auto field) { return reread.*field == Settings{}.*field; }, row.field))
            << "not read back as the default";
    }
}

// Every key a save writes at the defaults (not the rows written only once set), and
// every key but the main dialog's place.
constexpr size_t kEveryKey = static_cast<size_t>(
    std::ranges::count(kSettingsTable, SettingWrite::Always, &SettingRow::write));
// The two are DlgX and DlgY under MainDlg, which are written only if the save is given a window.
// With the 19 keys listed in SaveWritesEveryKeyInOrder this leaves 17.
constexpr size_t kKeysButTheDialogPlace = kEveryKey - 2;

// Leaving the two keys out is what preserves the position: the file keeps the numbers of an
// earlier save instead of receiving those of a minimized window.
TEST_F(SettingsTest, SaveWhileMinimizedKeepsTheMainDialogPosition)
{
    dialog.minimized = true;
    Save(1.0);

    // ASSERT and not EXPECT, because back() in the next check is undefined on an empty vector.
    ASSERT_EQ(profile.writes.size(), kKeysButTheDialogPlace);
    EXPECT_EQ(profile.writes.back(), IntWrite("MainDlg", "WaitTime", 100));
    // Looks at section and key together, since ZoomDlg has a DlgX and a DlgY of its own, which are
    // still written while minimized.
    for (const FakeProfile::Write& w : profile.writes)
        EXPECT_FALSE(w.section == "MainDlg" && (w.key == "DlgX" || w.key == "DlgY")) << w.key;
}

// One save in which at most one key fails to reach the file, together with the result save should
// report.
struct RefusedWriteCase {
    const char* name;
    const char* section;  // null: every write reaches the file
    // Looked at only if `section` is not null.
    const char* key;
    // Decides whether the save gets a window, and with it how many writes are expected.
    bool minimized;
    bool saved;
};

void PrintTo(const RefusedWriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsSaveResult : public SettingsTest,
                           public ::testing::WithParamInterface<RefusedWriteCase> {};

// Two properties in one test: one refused write makes the whole save report false, and the keys
// after it are attempted nonetheless.
TEST_P(SettingsSaveResult, IsFalseWhenAnyWriteIsRefusedAndEveryKeyIsStillTried)
{
    const RefusedWriteCase& c = GetParam();
    // The strings are built only behind this check, as constructing a std::string from a null
    // pointer is undefined.
    if (c.section)
        profile.refused = std::make_pair(std::string(c.section), std::string(c.key));
    dialog.minimized = c.minimized;
    EXPECT_EQ(Save(2.54), c.saved);
    // The number is the same whether or not a key was refused, because Record logs a write before
    // it refuses it. A save that stopped at the first failure would come out short here.
    EXPECT_EQ(profile.writes.size(), c.minimized ? kKeysButTheDialogPlace : kEveryKey);
}

// The refused key is the first, one in the middle, the last, and the last one of a minimized save.
// A save that returned only the result of its final write would pass LastRefused but fail
// FirstRefused.
INSTANTIATE_TEST_SUITE_P(
    Writes, SettingsSaveResult,
    ::testing::Values(RefusedWriteCase{"AllReach", nullptr, nullptr, false, true},
                      RefusedWriteCase{"AllReachMinimized", nullptr, nullptr, true, true},
                      RefusedWriteCase{"FirstRefused", "ZoomDlg", "DlgX", false, false},
                      RefusedWriteCase{"UnitTextRefused", "MainDlg", "UserUnit", false, false},
                      RefusedWriteCase{"LastRefused", "MainDlg", "DlgY", false, false},
                      RefusedWriteCase{"WaitTimeRefusedMinimized", "MainDlg", "WaitTime", true,
                                       false}),
    CaseName());

// A window rectangle whose edges may come in either order, and the place to be stored for it.
struct PositionCase {
    const char* name;
    Rect window;
    int32_t dlgX;
    int32_t dlgY;
};

void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsPosition : public SettingsTest, public ::testing::WithParamInterface<PositionCase> {};

// The smaller edge is taken on each axis separately: {520, 200, 300, 330} gives min(520, 300) =
// 300 and min(200, 330) = 200.
TEST_P(SettingsPosition, SavesTheSmallerEdges)
{
    dialog.rect = GetParam().window;
    Save(1.0);
    // Counts the two place keys as well, so the save must have used the window it was given.
    ASSERT_EQ(profile.writes.size(), kEveryKey);
    // An empty optional compares unequal to a Write, so a missing key shows as a failed check and
    // nothing is dereferenced.
    EXPECT_EQ(profile.WriteOf("MainDlg", "DlgX"), IntWrite("MainDlg", "DlgX", GetParam().dlgX));
    EXPECT_EQ(profile.WriteOf("MainDlg", "DlgY"), IntWrite("MainDlg", "DlgY", GetParam().dlgY));
}

// The reversed cases differ from Normal only in the order of edges and must store the same place.
// The negative case goes into the file unchanged and is not raised to 0.
INSTANTIATE_TEST_SUITE_P(
    Rects, SettingsPosition,
    ::testing::Values(PositionCase{"Normal", {300, 200, 520, 330}, 300, 200},
                      PositionCase{"Reversed", {520, 330, 300, 200}, 300, 200},
                      PositionCase{"ReversedHorizontally", {520, 200, 300, 330}, 300, 200},
                      PositionCase{"LeftOfThePrimaryMonitor", {-1200, -40, -980, 90}, -1200, -40}),
    CaseName());

// A unit and the exact text that the save should produce for it.
struct UnitTextCase {
    const char* name;
    double unit;
    const char* text;
};

void PrintTo(const UnitTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsUnitText : public SettingsTest, public ::testing::WithParamInterface<UnitTextCase> {};

// Fixed notation at every magnitude: 1e20 is written out in digits and not with an exponent.
TEST_P(SettingsUnitText, IsFixedPointWithSixDecimals)
{
    Save(GetParam().unit);
    EXPECT_EQ(profile.WriteOf("MainDlg", "UserUnit"),
              TextWrite("MainDlg", "UserUnit", GetParam().text));
}

// LoadedInch shows that the precision lost in a load does not build up in the file:
// 2.5399999618530273 rounds to "2.540000", the same text it was read from. Rounding happens at the
// sixth decimal, so 0.0000006 becomes "0.000001" and 0.0000004 becomes zero. The sign of negative
// zero is kept.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsUnitText,
    ::testing::Values(UnitTextCase{"One", 1.0, "1.000000"}, UnitTextCase{"Inch", 2.54, "2.540000"},
                      UnitTextCase{"LoadedInch", 2.5399999618530273, "2.540000"},
                      UnitTextCase{"Third", 1.0 / 3.0, "0.333333"},
                      UnitTextCase{"RoundsUp", 0.0000006, "0.000001"},
                      UnitTextCase{"BelowHalfAMillionth", 0.0000004, "0.000000"},
                      UnitTextCase{"Negative", -3.0, "-3.000000"},
                      UnitTextCase{"NegativeZero", -0.0, "-0.000000"},
                      UnitTextCase{"Large", 1e20, "100000000000000000000.000000"}),
    CaseName());

// The longest text a finite positive unit can need, which guards against a formatting buffer that
// is too short and cuts the number off.
TEST_F(SettingsTest, SaveFormatsTheLargestUnitInFull)
{
    Save(std::numeric_limits<double>::max());
    const std::optional<FakeProfile::Write> unit = profile.WriteOf("MainDlg", "UserUnit");
    // Stops the test here if the key was not written, before the optional is dereferenced.
    ASSERT_TRUE(unit);
    const std::string text = Utf8(unit->value);
    // The largest double is about 1.797e308, which has 309 digits before the point; the point and
    // six decimals add 7, for 316 characters.
    EXPECT_EQ(text.size(), 309u + 7u);
    EXPECT_EQ(text.substr(0, 6), "179769");
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
}

// ---------------------------------------------------------------------------
// The values as the windows use them

struct ClampCase {
    const char* name;
    std::vector<Stored> entries;
    int32_t penSize;
    int32_t waitTime;
    ZoomSize zoom;
};

void PrintTo(const ClampCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsClamp : public SettingsTest, public ::testing::WithParamInterface<ClampCase> {};

// Clamping happens in the accessors and leaves the members as they were read. A value outside the
// range, such as a pen size of 2000000000, is used as 255 and still saved as 2000000000.
TEST_P(SettingsClamp, AreUsableWhileTheSaveWritesBackWhatWasRead)
{
    const ClampCase& c = GetParam();
    Store(c.entries);
    Load();
    EXPECT_EQ(settings.clampedPenSize(), c.penSize);
    EXPECT_EQ(settings.clampedWaitTime(), c.waitTime);
    EXPECT_EQ(settings.clampedZoom(), c.zoom);

    // Replaces the loaded unit with 1.0, which does no harm as long as no case stores UserUnit.
    Save(1.0);
    for (const Stored& e : c.entries) {
        const std::optional<FakeProfile::Write> written = profile.WriteOf(e.section, e.key);
        ASSERT_TRUE(written) << e.key;
        // Compares texts, so the stored numbers have to be in the plain form that the save
        // produces; a leading zero or a plus sign would not match.
        EXPECT_EQ(Utf8(written->value), e.value);
    }
}

// Upper limits are 255 for the pen size, 65535 for the wait, 1023 for both zoom sides and 255 for
// the ratio: in Huge, a width of 5000 comes out as 1023 and a ratio of 256 as 255. At the lower
// end the load has already refused sizes of 0 and less, but it lets a negative wait through, so
// the accessor has to raise that to 0.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsClamp,
    ::testing::Values(
        ClampCase{"Defaults", {}, 3, 100, {51, 41, 5}},
        ClampCase{"LargestTheSetupDialogAdmits",
                  {{"PseudoDesktop", "PenSize", "255"},
                   {"MainDlg", "WaitTime", "65535"},
                   {"ZoomDlg", "Width", "1023"},
                   {"ZoomDlg", "Height", "1023"},
                   {"ZoomDlg", "Zoom", "255"}},
                  255,
                  65535,
                  {1023, 1023, 255}},
        ClampCase{"Huge",
                  {{"PseudoDesktop", "PenSize", "2000000000"},
                   {"MainDlg", "WaitTime", "2000000000"},
                   {"ZoomDlg", "Width", "5000"},
                   {"ZoomDlg", "Height", "2000000000"},
                   {"ZoomDlg", "Zoom", "256"}},
                  255,
                  65535,
                  {1023, 1023, 255}},
        ClampCase{"SmallestTheLoadTakes",
                  {{"PseudoDesktop", "PenSize", "1"},
                   {"MainDlg", "WaitTime", "0"},
                   {"ZoomDlg", "Width", "1"},
                   {"ZoomDlg", "Height", "1"},
                   {"ZoomDlg", "Zoom", "1"}},
                  1,
                  0,
                  {1, 1, 1}},
        ClampCase{"NegativeWait", {{"MainDlg", "WaitTime", "-2147483648"}}, 3, 0, {51, 41, 5}}),
    CaseName());

// ---------------------------------------------------------------------------
// Round trips

struct RoundTripCase {
    // Identifies the case in gtest's output.
    const char* name;
    double saved;
    // May differ from `saved`, since the file holds six decimals and the load goes through a
    // float.
    double loaded;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsUnitRoundTrip : public SettingsTest,
                              public ::testing::WithParamInterface<RoundTripCase> {};

// Load replaces `settings` completely, so the unit compared comes out of the profile's text and is
// not the value Save assigned.
TEST_P(SettingsUnitRoundTrip, ComesBackThroughTheFile)
{
    Save(GetParam().saved);
    Load();
    EXPECT_EQ(settings.userUnit, GetParam().loaded);
}

// The loss can happen at either end. 0.00000049 is already "0.000000" in the file, while 1e300 is
// written in full and turned down by the load because it exceeds the float range. NaN and infinity
// have no text that the load accepts as a number, so they too come back as 1.0.
INSTANTIATE_TEST_SUITE_P(
    Units, SettingsUnitRoundTrip,
    ::testing::Values(
        RoundTripCase{"Inch", 2.54, 2.5399999618530273},
        RoundTripCase{"BelowHalfAMillionthBecomesZero", 0.00000049, 0.0},
        RoundTripCase{"Negative", -3.0, -3.0},
        RoundTripCase{"NotANumberBecomesOne", std::numeric_limits<double>::quiet_NaN(), 1.0},
        RoundTripCase{"InfinityBecomesOne", std::numeric_limits<double>::infinity(), 1.0},
        RoundTripCase{"BeyondFloatBecomesOne", 1e300, 1.0}),
    CaseName());

TEST(SettingsEdges, AreTakenIntoTheirRangesForTheOverlay)
{
    // The extra parentheses keep the macro from splitting its arguments at the comma between two
    // designated initializers, as in the lines below.
    EXPECT_EQ((Settings{}.clampedEdgeTolerance()), 30);
    EXPECT_EQ((Settings{}.clampedSnapRadius()), 8);
    // The tolerance is held to 0..255 and the radius to 0..64. The pair 300 and 65 lies above both
    // limits, and the pair of -1 values below.
    EXPECT_EQ((Settings{.edgeTolerance = 300, .snapRadius = 65}.clampedEdgeTolerance()), 255);
    EXPECT_EQ((Settings{.edgeTolerance = 300, .snapRadius = 65}.clampedSnapRadius()), 64);
    EXPECT_EQ((Settings{.edgeTolerance = -1, .snapRadius = -1}.clampedEdgeTolerance()), 0);
    EXPECT_EQ((Settings{.edgeTolerance = -1, .snapRadius = -1}.clampedSnapRadius()), 0);
}

// A switch is brought to 0 or 1 by the load itself, so the save changes the text in the file,
// unlike the clamped numbers, which go back as they were read.
TEST_F(SettingsTest, TopMostFiveIsSavedBackAsOne)
{
    profile.Set("MainDlg", "TopMost", "5");
    Load();
    // Calls save directly, so the loaded unit is kept.
    settings.save(profile, dialog.Window());
    EXPECT_EQ(profile.WriteOf("MainDlg", "TopMost"), IntWrite("MainDlg", "TopMost", 1));
}

// The profile takes an int32_t, so a colour with its top bit set is stored as a negative number:
// 0xFF000000 is 4278190080, and less 4294967296 that makes -16777216. The load has to turn it back
// into the same 32 bits.
TEST_F(SettingsTest, ColoursSurviveAsSignedIntegers)
{
    settings.penColor = 0xFF000000;
    settings.guideColor = 0xFFFFFFFF;
    Save(1.0);
    EXPECT_EQ(profile.WriteOf("ZoomDlg", "GuideColor"), IntWrite("ZoomDlg", "GuideColor", -1));
    EXPECT_EQ(profile.WriteOf("PseudoDesktop", "PenColor"),
              IntWrite("PseudoDesktop", "PenColor", -16777216));

    // Loads into a separate object, so the comparison cannot be met by the values assigned to
    // `settings` above.
    const Settings loaded = Settings::load(profile);
    EXPECT_EQ(loaded.penColor, 0xFF000000u);
    EXPECT_EQ(loaded.guideColor, 0xFFFFFFFFu);
}

// Mostly values away from the defaults, several of them at the ends of their ranges, such as a
// snap radius of 64 and a wait of 0. dlgX and dlgY are not given, as the save takes them from the
// window.
TEST_F(SettingsTest, ASavedFileRestoresEverySetting)
{
    settings = Settings{.topMost = 1,
                        .zoomEnabled = 0,
                        .shape = ShapeKind::PolyLine,
                        .waitTime = 0,
                        .penSize = 9,
                        .penColor = 0xABCDEF,
                        .edgeTolerance = 0,
                        .snapRadius = 64,
                        .allMonitors = 0,
                        .zoomWidth = 1023,
                        .zoomHeight = 3,
                        .zoomRatio = 255,
                        .zoomX = 2000,
                        .zoomY = 1,
                        .guideColor = 0x0000FF,
                        .guideXor = 1};
    // Left 40 and top 50 should come back as the stored place and as the reopened dialog's move.
    dialog.rect = {40, 50, 260, 180};
    // 25 is exact in six decimals and as a float, so it comes back without loss and can be
    // compared with ==.
    Save(25.0);

    const Settings loaded = Settings::load(profile);
    // A second dialog with the default rectangle and monitors, so the recorded move can only come
    // from the loaded settings.
    FakeDialog reopened;
    reopened.Open(loaded);

    // What was saved, with the place replaced by the window's, since dlgX and dlgY in `settings`
    // are not what the save writes.
    Settings expected = settings;
    expected.dlgX = 40;
    expected.dlgY = 50;
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(loaded.userUnit, 25.0);
    EXPECT_EQ(reopened.moves, (std::vector<Point>{{40, 50}}));
}

}  // namespace
