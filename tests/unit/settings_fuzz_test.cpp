// No settings file can derail the load: hand-written nasty files with the
// record each must give, and a generated corpus of several hundred more,
// each put through Settings::load over a reader of the file's bytes
// (tests/unit/ini_file_profile.h). Every loaded record must obey the load
// rules, the dialog must go only to a place where its title bar can be
// reached, and what the load gave must survive a save and a second load.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

// GCC 12 takes the copy of a default std::string member in the designated
// initialisers of the table below for an uninitialised read (a false alarm).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "settings/settings.h"
#include "settings/window_place.h"
#include "tests/unit/ini_file_profile.h"
#include "tests/unit/test_support.h"

namespace {

using namespace std::string_literals;

// The main dialog, 260 x 200 pixels, on one 1280 x 1024 monitor.
constexpr Rect kDialogWindow{0, 0, 260, 200};

// What one load leads to. The place is kept as a list of at most one point, so that "not moved"
// and "moved there" compare with an expected list in one step.
struct Loaded {
    Settings settings;
    // Where the main dialog went when it opened with them.
    std::vector<Point> moves;
};

// Loads the record and then asks it where the dialog should go, with a window of 260 x 200, a
// title bar of 26 pixels and one monitor. No window is opened. When dialogPlace gives nothing,
// `moves` stays empty.
Loaded Load(ProfileStore& profile)
{
    Loaded loaded;
    loaded.settings = Settings::load(profile);
    const Rect monitor{0, 0, 1280, 1024};
    if (const auto place = loaded.settings.dialogPlace(SizeOf(kDialogWindow), 26, {&monitor, 1}))
        loaded.moves.push_back(*place);
    return loaded;
}

// The record with the settings of the rows under `rules` at their defaults.
Settings Without(Settings settings, std::initializer_list<SettingRule> rules)
{
    const Settings defaults;
    for (const SettingRow& row : kSettingsTable) {
        // The row's field is a variant of member pointers of different types, so the generic
        // lambda is compiled once for each type and copies the right one. `settings` is a copy,
        // and the caller's record stays as it was.
        if (std::find(rules.begin(), rules.end(), row.rule) != rules.end())
            std::visit([&](auto field) { settings.*field = defaults.*field; }, row.field);
    }
    return settings;
}

// What a save and a second load give back: every setting but the main
// dialog's place, which the save takes from the window, and the unit, which
// the save writes with six decimals.
Settings KeptThroughASave(const Settings& settings)
{
    // Both sides of a comparison must go through this. The fields left out are then equal by being
    // defaults, and the rest is compared in full.
    return Without(settings, {SettingRule::DialogPlace, SettingRule::UnitText});
}

// The int32_t value of a row whose field has that type.
int32_t IntOf(const Settings& settings, const SettingRow& row)
{
    // std::get throws when the row's field has another type, so this may be called just for rules
    // whose rows are int32_t, here Positive and Flag.
    return settings.*std::get<int32_t Settings::*>(row.field);
}

// The load rules of every row, and the one place the dialog may go: (dlgX,
// dlgY) when neither is -1 and 64 x 8 pixels of its title bar (260 x 26 from
// the corner) lie on the monitor.
void ExpectLoadRules(const Loaded& loaded)
{
    const Settings& s = loaded.settings;
    for (const SettingRow& row : kSettingsTable) {
        // Names the row in the message of a failure inside this turn of the loop, since the checks
        // below see nothing but a number.
        SCOPED_TRACE(std::string(row.section) + " " + row.key);
        switch (row.rule) {
        case SettingRule::Positive:
            EXPECT_GT(IntOf(s, row), 0);
            break;
        case SettingRule::Flag:
            EXPECT_TRUE(IntOf(s, row) == 0 || IntOf(s, row) == 1) << IntOf(s, row);
            break;
        // The enumeration is compared as an integer, because a number from a file can lie outside
        // its names. Spacing is the upper end, so a kind added after it has to be taken up here.
        case SettingRule::Shape: {
            const int shape = static_cast<int>(s.*std::get<ShapeKind Settings::*>(row.field));
            EXPECT_GE(shape, 0);
            EXPECT_LE(shape, static_cast<int>(ShapeKind::Spacing));
            break;
        }
        case SettingRule::UnitText: {
            // Zero and negative units pass: a finite number is what the load promises, and those
            // who use it deal with 0 themselves.
            const double unit = s.*std::get<double Settings::*>(row.field);
            EXPECT_TRUE(std::isfinite(unit)) << unit;
            break;
        }
        // Nothing is promised for these rows. They are listed by name and not under a default, so
        // that a compiler that warns about unhandled enumerators points here when a rule is added.
        case SettingRule::AsRead:
        case SettingRule::DialogPlace:
        case SettingRule::Text:
            break;
        }
    }

    // -1 in either coordinate counts as no stored place, even though a corner at (-1, 5) could be
    // reached on the screen.
    const bool stored = s.dlgX != -1 && s.dlgY != -1;
    // The corner may lie from -196 to 1216 across and from -18 to 1016 down. At -196 the last 64
    // of the title bar's 260 columns are still on the monitor; one further left and the place is
    // refused.
    const bool grabbable =
        s.dlgX >= -(260 - 64) && s.dlgX <= 1280 - 64 && s.dlgY >= -(26 - 8) && s.dlgY <= 1024 - 8;
    if (stored && grabbable)
        EXPECT_EQ(loaded.moves, (std::vector<Point>{{s.dlgX, s.dlgY}}));
    else
        EXPECT_TRUE(loaded.moves.empty()) << "moved for (" << s.dlgX << ", " << s.dlgY << ")";
}

// Saved into the same file and loaded again, the record stays as it was.
void ExpectStableThroughASave(IniFileProfile& file, const Loaded& first)
{
    // The save writes into `file`, so the reader there no longer holds the bytes it was made from.
    // The place it stores is the corner of the window passed in and not the one that was loaded.
    EXPECT_TRUE(first.settings.save(file, kDialogWindow));
    const Loaded second = Load(file);
    // Equality covers what survives exactly. The unit is left out of it, as six decimals can
    // change it, and is checked for being finite below.
    EXPECT_EQ(KeptThroughASave(second.settings), KeptThroughASave(first.settings));
    EXPECT_TRUE(std::isfinite(second.settings.userUnit)) << second.settings.userUnit;
    // The window saved from stood at (0, 0), so the second load must send the dialog there, even
    // when the first had no usable place.
    EXPECT_EQ(second.moves, (std::vector<Point>{{0, 0}}));
}

// The first bytes of a file, escaped, for a failure message.
std::string Excerpt(std::string_view bytes)
{
    std::string shown;
    for (const char c : bytes.substr(0, 120)) {
        // char may be signed, and a byte such as 0x80 would then be negative and print as
        // FFFFFF80. The backslash is escaped too, so that an escape in the message cannot be
        // mistaken for text of the file.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            shown.push_back(c);
        } else {
            // An escape takes four characters and the terminator, so eight bytes are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown + (bytes.size() > 120 ? "... (" + std::to_string(bytes.size()) + " bytes)" : "");
}

// ---------------------------------------------------------------------------
// Hand-written files and what they give

struct NastyFile {
    const char* name;
    // A std::string and not a pointer, as a file may hold zero bytes. A row with a zero byte has
    // to build it with the s suffix, or the literal would end there.
    std::string bytes;
    // The fields that differ from the defaults are named in the row. The unit set in here is
    // overwritten by `unit` in the test.
    Settings expected;
    double unit;
    std::vector<Point> moves;
};

void PrintTo(const NastyFile& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsFile : public ::testing::TestWithParam<NastyFile> {};

// The exact record shows that the right key was read, while the shared checks below it are the
// ones the generated files go through too. They are held here against known files, so a mistake in
// the checks themselves would show up.
TEST_P(SettingsFile, GivesTheRecordTheReaderAndTheLoadRulesMake)
{
    const NastyFile& c = GetParam();
    IniFileProfile file(c.bytes);
    const Loaded loaded = Load(file);
    Settings expected = c.expected;
    expected.userUnit = c.unit;
    EXPECT_EQ(loaded.settings, expected);
    EXPECT_EQ(loaded.moves, c.moves);
    ExpectLoadRules(loaded);
    ExpectStableThroughASave(file, loaded);
}

// As a number this is about 1.1e9999, far beyond the 1.8e308 a double can hold, so the unit falls
// back to 1.
const std::string kTenThousandOnes(10000, '1');

// Integers wrap in 32 bits: 4294967297 is 2^32 + 1 and gives 1, while 2147483648 turns negative
// and a Positive row drops it for its default. With 29 zeros before it the 7 is the thirtieth
// character and is lost; with 28 it counts. Flags take whatever is not zero as 1. A unit of 0x10
// stops at the x and is 0, which is finite and kept, while nan, infinity and 1e309 give 1. Text
// for a number reads as 0, so AllMonitors=all is off, unlike a missing key.
INSTANTIATE_TEST_SUITE_P(
    Nasty, SettingsFile,
    ::testing::Values(
        NastyFile{"Empty", "", {}, 1.0, {}}, NastyFile{"OnlyAUtf8Bom", "\xEF\xBB\xBF", {}, 1.0, {}},
        NastyFile{"OnlyAUtf16Bom", "\xFF\xFE", {}, 1.0, {}},
        NastyFile{"OneStrayByte", "\x80", {}, 1.0, {}},
        NastyFile{"HexadecimalAsWineReadsIt",
                  "[PseudoDesktop]\r\nPenSize=0x10\r\n[MainDlg]\r\nShape=0x3\r\nUserUnit=0x10\r\n",
                  {.shape = ShapeKind::PolyLine, .penSize = 16},
                  0.0,
                  {}},
        NastyFile{
            "UpperCaseHexPrefixIsADecimalZero", "[PseudoDesktop]\r\nPenSize=0X10\r\n", {}, 1.0, {}},
        NastyFile{"BinaryAndOctalPrefixes",
                  "[ZoomDlg]\r\nWidth=0b111\r\nHeight=0o17\r\n",
                  {.zoomWidth = 7, .zoomHeight = 15},
                  1.0,
                  {}},
        NastyFile{"NamesWithoutRegardToCase",
                  "[pseudodesktop]\npensize=7\n[MAINDLG]\nSHAPE=2\n",
                  {.shape = ShapeKind::Circle, .penSize = 7},
                  1.0,
                  {}},
        NastyFile{"FirstOfDuplicateKeys",
                  "[PseudoDesktop]\nPenSize=5\nPenSize=9\n",
                  {.penSize = 5},
                  1.0,
                  {}},
        NastyFile{"OnlyTheFirstOfDuplicateSections",
                  "[PseudoDesktop]\nPenColor=1\n[PseudoDesktop]\nPenSize=9\n",
                  {.penColor = 1},
                  1.0,
                  {}},
        NastyFile{"KeysBeforeAnySection", "PenSize=9\n[PseudoDesktop]\n", {}, 1.0, {}},
        NastyFile{"AllMonitorsOffAmongOtherFlags",
                  "[PseudoDesktop]\nAllMonitors=0\nLabel=5\n[MainDlg]\nTopMost=-1\n",
                  {.topMost = 1, .allMonitors = 0},
                  1.0,
                  {}},
        NastyFile{"AllMonitorsNotANumberIsOff",
                  "[PseudoDesktop]\nAllMonitors=all\n",
                  {.allMonitors = 0},
                  1.0,
                  {}},
        NastyFile{"MissingSections", "[Other]\nPenSize=9\nShape=2\nTopMost=1\n", {}, 1.0, {}},
        NastyFile{"SpacesAroundNamesAndValues",
                  "  [ PseudoDesktop ]  \n  PenSize  =   6  \n",
                  {.penSize = 6},
                  1.0,
                  {}},
        NastyFile{"QuotedValues",
                  "[PseudoDesktop]\nPenSize='6'\nPenColor=\"255\"\n[MainDlg]\nUserUnit=\"2.5\"\n",
                  {.penSize = 6, .penColor = 255},
                  2.5,
                  {}},
        NastyFile{"WrapsRoundIn32Bits",
                  "[PseudoDesktop]\nPenSize=4294967297\n[ZoomDlg]\nWidth=-4294967295\n",
                  {.penSize = 1, .zoomWidth = 1},
                  1.0,
                  {}},
        NastyFile{"OverflowsToNegativeAndIsRejected", "[ZoomDlg]\nZoom=2147483648\n", {}, 1.0, {}},
        NastyFile{"OnlyTheFirst29CharactersAreAnInteger",
                  "[PseudoDesktop]\nPenSize=" + std::string(29, '0') +
                      "7\n[ZoomDlg]\nZoom=" + std::string(28, '0') + "7\n",
                  {.zoomRatio = 7},
                  1.0,
                  {}},
        NastyFile{"NotANumberAnywhere",
                  "[PseudoDesktop]\nPenSize=nan\n[MainDlg]\nUserUnit=nan\nShape=nan\n",
                  {},
                  1.0,
                  {}},
        NastyFile{"UnitInfinite", "[MainDlg]\nUserUnit=-inf\n", {}, 1.0, {}},
        NastyFile{"UnitBeyondDouble", "[MainDlg]\nUserUnit=1e309\n", {}, 1.0, {}},
        NastyFile{"UnitOfTenThousandDigits",
                  "[MainDlg]\nUserUnit=" + kTenThousandOnes + "\n",
                  {},
                  1.0,
                  {}},
        NastyFile{"UnitUnderflowingAfterTenThousandZeros",
                  "[MainDlg]\nUserUnit=0." + std::string(10000, '0') + "1\n",
                  {},
                  0.0,
                  {}},
        NastyFile{"TenThousandCharacterLine",
                  "[MainDlg]\n" + std::string(10000, 'x') + "\nShape=3\n",
                  {.shape = ShapeKind::PolyLine},
                  1.0,
                  {}},
        NastyFile{"CommentLines", "[PseudoDesktop]\n;PenSize=9\n#PenSize=8\n", {}, 1.0, {}},
        NastyFile{"KeyWithoutEqualsSign", "[PseudoDesktop]\nPenSize\nPenSize=9\n", {}, 1.0, {}},
        NastyFile{"EmptyValuesGiveTheReaderDefaults",
                  "[MainDlg]\nWaitTime=\nDlgX=\nDlgY=\nUserUnit=\n",
                  {},
                  1.0,
                  {}},
        NastyFile{"CarriageReturnsOnly", "[PseudoDesktop]\rPenSize=4\r", {.penSize = 4}, 1.0, {}},
        NastyFile{"NulEndsTheValue",
                  "[PseudoDesktop]\nPenSize=1\0"s
                  "2\n",
                  {.penSize = 1},
                  1.0,
                  {}},
        NastyFile{"SectionWithoutClosingBracket", "[PseudoDesktop\nPenSize=4\n", {}, 1.0, {}},
        NastyFile{
            "Utf16LittleEndian",
            Utf16File(u"[PseudoDesktop]\r\nPenSize=8\r\n[MainDlg]\r\nUserUnit=2.5\r\n", false),
            {.penSize = 8},
            2.5,
            {}},
        NastyFile{"Utf16BigEndian",
                  Utf16File(u"[MainDlg]\r\nTopMost=-3\r\nZoomDlg=1\r\n", true),
                  {.topMost = 1, .zoomEnabled = 1},
                  1.0,
                  {}},
        // The template of the copy as the file holds it: Japanese from a UTF-16 file, and
        // the byte 0xD7 ("×" in the Western code page) of an ANSI one.
        NastyFile{"JapaneseTemplateInUtf16",
                  Utf16File(u"[MainDlg]\r\nCopyFormat=幅 {dx} × 高さ {dy}\r\n", false),
                  {.copyFormat = u"幅 {dx} × 高さ {dy}"},
                  1.0,
                  {}},
        NastyFile{"AnsiTemplate",
                  "[MainDlg]\r\nCopyFormat={dx} \xD7 {dy}\r\n",
                  {.copyFormat = u"{dx} \u00D7 {dy}"},
                  1.0,
                  {}},
        NastyFile{"Utf16WithAnOddLastByte",
                  Utf16File(u"[ZoomDlg]\r\nDlgX=5\r\n", false) + "\x35",
                  {.zoomX = 5},
                  1.0,
                  {}},
        NastyFile{"Utf8BomAndJapanese",
                  "\xEF\xBB\xBF[MainDlg]\r\n; \xE8\xA8\xAD\xE5\xAE\x9A\r\nShape=1\r\n",
                  {.shape = ShapeKind::Rect},
                  1.0,
                  {}},
        NastyFile{"MainDialogFarBeyondTheScreen",
                  "[MainDlg]\nDlgX=2000000000\nDlgY=2000000000\n",
                  {.dlgX = 2000000000, .dlgY = 2000000000},
                  1.0,
                  {}},
        NastyFile{"MainDialogAboveAndLeft",
                  "[MainDlg]\nDlgX=-400\nDlgY=-400\n",
                  {.dlgX = -400, .dlgY = -400},
                  1.0,
                  {}},
        NastyFile{"MainDialogInHexadecimal",
                  "[MainDlg]\nDlgX=0x64\nDlgY=0x64\n",
                  {.dlgX = 100, .dlgY = 100},
                  1.0,
                  {{100, 100}}},
        NastyFile{"ZoomPlaceZeroAndNegative",
                  "[ZoomDlg]\nDlgX=0\nDlgY=-2147483648\n",
                  {.zoomX = 0, .zoomY = std::numeric_limits<int32_t>::min()},
                  1.0,
                  {}},
        NastyFile{"MegabyteOfOtherKeysFirst",
                  [] {
                      std::string bytes = "[Other]\r\n";
                      // Runs until 1048576 bytes are reached. The size so far goes into the name
                      // of the key, so no two names are the same and the reader cannot stop early
                      // at a duplicate.
                      while (bytes.size() < (1u << 20))
                          bytes += "Key" + std::to_string(bytes.size()) + "=value\r\n";
                      // The one setting that counts comes last, so a reader that gives up or cuts
                      // the file short would leave the pen at its default.
                      return bytes + "[PseudoDesktop]\r\nPenSize=2\r\n";
                  }(),
                  {.penSize = 2},
                  1.0,
                  {}}),
    CaseName());

// ---------------------------------------------------------------------------
// A generated corpus

// mt19937 is the same sequence everywhere; the standard distributions are
// not, so the draws are made from its raw output.
class Draw {
public:
    explicit Draw(uint32_t seed) : m_engine(seed) {}

    // Zero is caught because the remainder would divide by it, and it takes no number from the
    // engine. The slight preference of the remainder for small results does not matter here.
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : m_engine() % n; }
    bool Percent(uint32_t p) { return Below(100) < p; }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N])
    {
        // N comes from the array itself, so a table can grow without a count to keep in step. An
        // added entry shifts what later draws give, and with it the generated files.
        return items[Below(N)];
    }
    uint32_t Raw() { return m_engine(); }

private:
    std::mt19937 m_engine;
};

// Sections and keys are drawn apart from each other, so a key often lands in a section where it
// means nothing. Names such as DlgX and Zoom in the wrong place must not disturb the right ones.
constexpr const char* kKeys[] = {"PenSize", "PenColor", "Width",      "Height",   "Zoom",
                                 "DlgX",    "DlgY",     "GuideColor", "GuideXOR", "UserUnit",
                                 "TopMost", "ZoomDlg",  "Shape",      "WaitTime", "AllMonitors"};
constexpr const char* kSections[] = {"MainDlg", "PseudoDesktop", "ZoomDlg"};

// Mostly values on either side of a limit: 2147483647 fits int32_t and 2147483648 does not,
// 4294967296 wraps to 0, 3.5e38 is beyond a float but not a double, and 1e309 is beyond both. The
// others are half-finished numbers, prefixes without digits, unpaired quotes and blanks.
constexpr std::string_view kNastyValues[] = {"0",
                                             "1",
                                             "-1",
                                             "2",
                                             "3",
                                             "4",
                                             "7",
                                             "-5",
                                             "100",
                                             "65535",
                                             "2147483647",
                                             "-2147483648",
                                             "2147483648",
                                             "4294967295",
                                             "4294967296",
                                             "-4294967297",
                                             "99999999999999999999",
                                             "-99999999999999999999",
                                             "nan",
                                             "NaN",
                                             "-nan",
                                             "inf",
                                             "-inf",
                                             "infinity",
                                             "1e309",
                                             "-1e309",
                                             "1e-309",
                                             "3.5e38",
                                             "1e38",
                                             "0x10",
                                             "0X10",
                                             "0x7FFFFFFF",
                                             "0x80000000",
                                             "0xFFFFFFFF",
                                             "0x",
                                             "0b101",
                                             "0o17",
                                             "012",
                                             "+5",
                                             " 12",
                                             "\t-3",
                                             "'7'",
                                             "\"3\"",
                                             "'",
                                             "\"",
                                             "''",
                                             "12abc",
                                             "abc",
                                             "",
                                             "   ",
                                             "2.54",
                                             "2.540000",
                                             ".5",
                                             "-0",
                                             "1e",
                                             "1e+",
                                             "2,54",
                                             "\x01\x02",
                                             "0x1z",
                                             "-2000000000",
                                             "2000000000",
                                             "-400"};

// Bytes that mean something to the reader, and some that mean nothing.
constexpr char kTextByteList[] = "0123456789+-.eExXob=[]; \t'\"\r\n\x1A\x00\x7F\x80\xFF"
                                 "abcdefMainDlgZoomPenSize";
// The length is given because the list holds a zero byte, where a view made from the pointer alone
// would end. The literal above is split after \xFF for a like reason: the letters a to f that
// follow would be read as more digits of the escape.
constexpr std::string_view kTextBytes{kTextByteList, sizeof kTextByteList - 1};

std::string GarbageText(Draw& draw, size_t length)
{
    std::string text;
    // About one byte in five is drawn from all 256 values, the others from the list, so brackets,
    // quotes and line ends turn up often enough to form structure by chance.
    for (size_t i = 0; i < length; ++i)
        text.push_back(draw.Percent(20) ? static_cast<char>(draw.Below(256))
                                        : kTextBytes[draw.Below(kTextBytes.size())]);
    return text;
}

std::string RandomValue(Draw& draw)
{
    // Five of the seven results have a case of their own; the last two share the default, so the
    // plain table values come up most often.
    switch (draw.Below(7)) {
    case 0:
        // The cast makes about half of the numbers negative.
        return std::to_string(static_cast<int32_t>(draw.Raw()));
    case 1:
        // 64 bits, so that most of these do not fit a 32-bit setting and have to wrap.
        return std::to_string(static_cast<int64_t>((uint64_t{draw.Raw()} << 32) | draw.Raw()));
    case 2: {
        // Any bit pattern of a double, written out: infinities, NaNs and
        // exponents far beyond single precision among them.
        const uint64_t bits = (uint64_t{draw.Raw()} << 32) | draw.Raw();
        double value;
        // Copying the bytes is the defined way to read the bits as a double; a cast would convert
        // the number instead.
        std::memcpy(&value, &bits, sizeof value);
        char text[64];
        // %f writes more than 300 digits for the largest doubles. snprintf cuts them to 63
        // characters and still ends the string, so the value is a long row of digits then.
        std::snprintf(text, sizeof text, draw.Percent(50) ? "%.17g" : "%f", value);
        return text;
    }
    case 3:
        // The bytes can hold line ends, equals signs and brackets, so one value may turn into
        // several lines or open a section.
        return GarbageText(draw, draw.Below(40));
    case 4:
        return std::string(draw.Pick(kNastyValues)) + GarbageText(draw, draw.Below(3));
    default:
        return std::string(draw.Pick(kNastyValues));
    }
}

// Half of the draws leave the name as it is. Of the others, case and surrounding blanks must still
// match, while a leading semicolon makes a comment and an added 2 makes another key: PenSize2 must
// not be taken for PenSize.
std::string KeyName(Draw& draw)
{
    std::string key = draw.Pick(kKeys);
    switch (draw.Below(12)) {
    case 0:
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        break;
    case 1:
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        break;
    case 2:
        key = "  " + key + "\t";
        break;
    case 3:
        key = ";" + key;
        break;
    case 4:
        key += "2";
        break;
    case 5:
        key = GarbageText(draw, draw.Below(12));
        break;
    default:
        break;
    }
    return key;
}

// Four draws in ten give a proper header. The others are padded, followed by text, left open,
// doubled, empty or foreign, which decides whether the keys below them are found at all.
std::string SectionLine(Draw& draw)
{
    const std::string name = draw.Pick(kSections);
    switch (draw.Below(10)) {
    case 0:
        return "[ " + name + " ]";
    case 1:
        return "[" + name + "] trailing";
    case 2:
        return "[" + name;
    case 3:
        return "[[" + name + "]]";
    case 4:
        return "[]";
    case 5:
        return "[Other]";
    default:
        return "[" + name + "]";
    }
}

std::string LineEnd(Draw& draw)
{
    // CR LF stands twice and is drawn two times in five. The last entry is a line end of one kind
    // followed by another, so a lone CR is left at the start of the next line.
    constexpr std::string_view kEnds[] = {"\r\n", "\r\n", "\n", "\r", "\n\r"};
    return std::string(draw.Pick(kEnds));
}

// Sections and keys of the program, with nasty values; every fourth file
// repeats, reorders or leaves out sections.
std::string WellFormedText(Draw& draw, size_t longValue = 0)
{
    // `longValue` is the length of a garbage value that may take the place of a normal one. At 0
    // the test for it ends before its draw, so files without long values use no random number for
    // it.
    std::string text;
    const uint32_t sections = 1 + draw.Below(5);
    for (uint32_t s = 0; s < sections; ++s) {
        // One file in ten starts without a header, so its first keys stand before any section has
        // been opened.
        if (!(s == 0 && draw.Percent(10)))
            text += SectionLine(draw) + LineEnd(draw);
        // From 0 to 11 keys, so a section can be empty and followed at once by the next.
        const uint32_t keys = draw.Below(12);
        for (uint32_t k = 0; k < keys; ++k) {
            switch (draw.Below(20)) {
            case 0:
                text += KeyName(draw);  // no '='
                break;
            case 1:
                text += LineEnd(draw);  // an empty line
                break;
            default:
                // The long value is chosen for about three in ten of these lines, and the spaces
                // around the equals sign for one in ten.
                text += KeyName(draw) + (draw.Percent(10) ? " = " : "=") +
                        (longValue && draw.Percent(30) ? GarbageText(draw, longValue)
                                                       : RandomValue(draw));
            }
            // Ends the line in each case, so the empty line above comes out as two line ends in a
            // row.
            text += LineEnd(draw);
        }
    }
    return text;
}

struct CorpusKind {
    const char* name;
    // A seed for each kind keeps them apart: another number of files in one does not change what
    // the others generate.
    uint32_t seed;
    int files;
    std::string (*make)(Draw&);
};

void PrintTo(const CorpusKind& c, std::ostream* os)
{
    *os << c.name;
}

// WellFormedText cannot be put in the table itself. A default argument is not part of a function's
// type, so its pointer would still want two parameters.
std::string WellFormedFile(Draw& draw)
{
    return WellFormedText(draw);
}

std::string Utf8File(Draw& draw)
{
    // Japanese and broken UTF-8 among the lines.
    std::string text = "\xEF\xBB\xBF";
    // The whole text is made before the first turn of the loop, so the draws in the body come
    // after those for the text and do not change its shape.
    for (const char c : WellFormedText(draw)) {
        text.push_back(c);
        // Added after about 3 bytes in 100, wherever that falls, so a name or a number can be
        // broken in the middle. The second form is the first byte of a two-byte character without
        // its second.
        if (draw.Percent(3))
            text += draw.Percent(50) ? "\xE8\xA8\xAD" : "\xC3";
    }
    return text;
}

std::string Utf16FileOf(Draw& draw)
{
    std::u16string text;
    for (const char c : WellFormedText(draw)) {
        // Through unsigned char, so that the byte 0x80 becomes U+0080. A signed char would be
        // extended to U+FF80.
        text.push_back(static_cast<unsigned char>(c));
        // The unit can have whatever value 16 bits hold, surrogates without their partner among
        // them.
        if (draw.Percent(3))
            text.push_back(static_cast<char16_t>(draw.Raw()));
    }
    std::string bytes = Utf16File(text, draw.Percent(50));
    // Leaves an odd number of bytes, so the last unit of the file is half there.
    if (draw.Percent(10))
        bytes.push_back('\x0A');
    return bytes;
}

std::string LongFile(Draw& draw)
{
    // About three in ten of the ordinary key lines get a value of 10000 bytes here, far longer
    // than a number or a template would be.
    std::string text = WellFormedText(draw, 10000);
    // A line of 10,000 characters without a line end, at the start or the end.
    const std::string line = GarbageText(draw, 10000);
    // In front, the line end keeps the first header on a line of its own; without it the header
    // would be part of the garbage.
    return draw.Percent(50) ? line + LineEnd(draw) + text : text + line;
}

std::string GarbageFile(Draw& draw)
{
    // One draw in twenty is no garbage at all, which makes some files empty. Otherwise it is up to
    // 4095 bytes.
    const size_t length = draw.Percent(5) ? 0 : draw.Below(4096);
    // In the second form the garbage follows the last line of a text the reader can follow, so the
    // settings before it should still be read.
    return draw.Percent(50) ? GarbageText(draw, length)
                            : WellFormedText(draw) + GarbageText(draw, length);
}

class SettingsCorpus : public ::testing::TestWithParam<CorpusKind> {};

TEST_P(SettingsCorpus, EveryFileObeysTheLoadRules)
{
    // One sequence runs through all files of the kind, so a file depends on those made before it.
    // To see file 57 again, the loop has to start from 0.
    Draw draw(GetParam().seed);
    for (int i = 0; i < GetParam().files; ++i) {
        const std::string bytes = GetParam().make(draw);
        // Made before the load, so that it is in the message of each failure below: the number of
        // the file and its first bytes.
        SCOPED_TRACE("file " + std::to_string(i) + ": " + Excerpt(bytes));
        IniFileProfile file(bytes);
        const Loaded loaded = Load(file);
        ExpectLoadRules(loaded);
        ExpectStableThroughASave(file, loaded);
        // The checks do not end the test by themselves. Stopping at the first bad file keeps one
        // broken rule from filling the output with hundreds of messages.
        if (HasFailure())
            return;
    }
}

// 600 files in all. The long ones are fewer, as their lines and values of 10000 bytes take the
// most time to make and to read.
INSTANTIATE_TEST_SUITE_P(Generated, SettingsCorpus,
                         ::testing::Values(CorpusKind{"WellFormed", 1, 200, WellFormedFile},
                                           CorpusKind{"Utf8", 2, 80, Utf8File},
                                           CorpusKind{"Utf16", 3, 80, Utf16FileOf},
                                           CorpusKind{"LongLinesAndValues", 4, 40, LongFile},
                                           CorpusKind{"GarbageBytes", 5, 200, GarbageFile}),
                         CaseName());

}  // namespace
