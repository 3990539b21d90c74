#pragma once
// Every user setting of the program, read from the INI file once when the
// main dialog opens and written back once when it closes. The record holds
// each setting with its default; the table below it names the setting's key
// and its load rule, and the load, the save and the tests read that table.
// A new setting is a field and a row.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "measure/edges.h"
#include "measure/geometry.h"
#include "measure/readout.h"
#include "measure/shape_kind.h"
#include "measure/zoom_geometry.h"

// The INI file as the settings store sees it (the platform's
// private-profile calls on the file the application named). Section and key
// names are ASCII; values are UTF-16 text, as the platform's wide profile
// calls read and write them.
class ProfileStore {
public:
    // The key's integer value, or `defaultValue` when the key is absent.
    virtual int32_t getInt(const char* section, const char* key, int32_t defaultValue) = 0;
    // The key's text; empty when the key is absent.
    virtual std::u16string getString(const char* section, const char* key) = 0;
    // Both writers return true when the value reached the file.
    virtual bool writeInt(const char* section, const char* key, int32_t value) = 0;
    virtual bool writeString(const char* section, const char* key, std::u16string_view text) = 0;

protected:
    ~ProfileStore() = default;
};

// Where the zoom window opens when no usable place is stored.
inline constexpr Point kZoomDefaultPlace{10, 10};

// The pen sizes and waits the windows use, the ranges the Setup dialog
// admits. The file may hold any number, and the record keeps what it read, so
// that the save writes it back unchanged; but GDI takes a huge pen width and
// then spends seconds on every figure (a width below 1 is the thinnest pen
// anyway), and Sleep would read a negative wait as almost fifty days. The zoom
// sizes are used within ZoomGeometry::limits.
inline constexpr int32_t kMinPenSize = 1;
inline constexpr int32_t kMaxPenSize = 255;
inline constexpr int32_t kMaxWaitTime = 65535;

struct Settings {
    // [MainDlg]
    // The unit as the load read it and the save writes it; while the program
    // runs, the main dialog's measurement holds it.
    double userUnit = 1.0;
    int32_t topMost = 0;
    int32_t zoomEnabled = 0;
    ShapeKind shape = ShapeKind::Line;
    int32_t waitTime = 100;
    // The main dialog's place as the load read it; -1 on either axis means
    // "never saved". The save takes the place from the window itself.
    int32_t dlgX = -1;
    int32_t dlgY = -1;
    // What "Copy measurement" puts on the clipboard as text (readout.h).
    std::u16string copyFormat = kDefaultCopyFormat;
    // The global hot key of measurement mode as text (settings/hot_key.h);
    // empty for none. A text that names no hot key is kept as it was read.
    std::u16string hotKey{};
    // An icon in the notification area, where the main dialog goes instead
    // of being minimized or closed.
    int32_t tray = 0;

    // [PseudoDesktop]
    int32_t penSize = 3;
    Color penColor = 0x7FBFFF;
    // The label beside the pointer while a shape is in progress.
    int32_t label = 1;
    // The largest difference of a colour channel between two neighbouring
    // pixels of the frozen picture that is not an edge yet.
    int32_t edgeTolerance = kDefaultEdgeTolerance;
    // How far from the pointer Ctrl looks for an edge to snap to; 0 is off.
    int32_t snapRadius = kDefaultSnapRadius;
    // Measurement mode covers every monitor; 0 covers the primary one only.
    int32_t allMonitors = 1;

    // [ZoomDlg]
    int32_t zoomWidth = 51;
    int32_t zoomHeight = 41;
    int32_t zoomRatio = 5;
    int32_t zoomX = kZoomDefaultPlace.x;
    int32_t zoomY = kZoomDefaultPlace.y;
    Color guideColor = 0;
    int32_t guideXor = 0;
    // A strip below the image with the colour under the pointer and the
    // contrast of the two colours taken.
    int32_t colorInfo = 0;

    friend bool operator==(const Settings&, const Settings&) = default;

    // Reads every key of kSettingsTable in the order of its load steps and
    // returns the record; a key that is absent or rejected leaves the default.
    static Settings load(ProfileStore& profile);
    // Writes every key of kSettingsTable in its order. `dialogWindow` is the
    // main dialog's window rectangle in screen coordinates; without it (the
    // dialog is minimized) the dialog's place is not written. True when every
    // write reached the file.
    bool save(ProfileStore& profile, std::optional<Rect> dialogWindow) const;

    // Where the main dialog opens: the stored place when one is stored and the
    // title bar of a window of `dialogSize` would be reachable there
    // (settings/window_place.h); otherwise none, and the dialog stays where it
    // would open without settings.
    std::optional<Point> dialogPlace(Size dialogSize, int32_t captionHeight,
                                     std::span<const Rect> workAreas) const;
    // Where the zoom window opens: the stored place when the title bar of a
    // window of `zoomSize` would be reachable there, by the same rule;
    // otherwise kZoomDefaultPlace.
    Point zoomPlace(Size zoomSize, int32_t captionHeight, std::span<const Rect> workAreas) const;

    // ---- The values as the windows use them --------------------------------
    int32_t clampedPenSize() const;        // kMinPenSize..kMaxPenSize
    int32_t clampedWaitTime() const;       // 0..kMaxWaitTime milliseconds
    int32_t clampedEdgeTolerance() const;  // 0..kMaxEdgeTolerance
    int32_t clampedSnapRadius() const;     // 0..kMaxSnapRadius pixels
    ZoomSize clampedZoom() const;          // ZoomGeometry::limits
};

// How a setting is read from the file and written back.
enum class SettingRule {
    // The integer as read (a colour: its 32 bits, written back as the signed
    // decimal text of the same bits); an absent key gives the default.
    AsRead,
    // Taken when greater than 0; otherwise the default stays. The reader's
    // default is 0.
    Positive,
    // 1 for any value but 0.
    Flag,
    // A ShapeKind; a value outside Line..Spacing leaves the default.
    Shape,
    // A text scanned as sscanf("%f") does, through single precision; an empty
    // or unreadable text leaves the default. Written as "%f".
    UnitText,
    // As read. Written from the main dialog's window, and not at all while it
    // is minimized: the rectangle of a minimized window is the icon's parking
    // place, and the file keeps what it had.
    DialogPlace,
    // A text as read; an absent or empty key leaves the default.
    Text,
};

// Whether the save writes a row whatever it holds. The keys the program has
// always had are written at every save; every key added since is WhenSet, so
// that a file saved by a user who never touched a newer setting stays byte for
// byte what an older program wrote.
enum class SettingWrite {
    Always,
    // Only when the value is not the default or the file holds the key: a file
    // written before the setting existed stays as it was until it is changed.
    WhenSet,
};

struct SettingRow {
    using Field = std::variant<int32_t Settings::*, Color Settings::*, ShapeKind Settings::*,
                               double Settings::*, std::u16string Settings::*>;

    const char* section;
    const char* key;
    Field field;
    SettingRule rule;
    // The row's place in the load, from 1: the load reads the pen first, and
    // the zoom window's place after its sizes.
    int loadStep;
    SettingWrite write = SettingWrite::Always;
};

inline constexpr char kMainDlgSection[] = "MainDlg";
inline constexpr char kPseudoDesktopSection[] = "PseudoDesktop";
inline constexpr char kZoomDlgSection[] = "ZoomDlg";

// Every setting, in the order of the save: a file the first save creates
// holds the sections "ZoomDlg", "PseudoDesktop", "MainDlg" in this order.
inline constexpr SettingRow kSettingsTable[] = {
    // Any place, left of or above the primary monitor too: the zoom window
    // goes there when its title bar can be reached (Settings::zoomPlace).
    {kZoomDlgSection, "DlgX", &Settings::zoomX, SettingRule::AsRead, 6},
    {kZoomDlgSection, "DlgY", &Settings::zoomY, SettingRule::AsRead, 7},
    {kZoomDlgSection, "Width", &Settings::zoomWidth, SettingRule::Positive, 3},
    {kZoomDlgSection, "Height", &Settings::zoomHeight, SettingRule::Positive, 4},
    {kZoomDlgSection, "Zoom", &Settings::zoomRatio, SettingRule::Positive, 5},
    {kZoomDlgSection, "GuideColor", &Settings::guideColor, SettingRule::AsRead, 8},
    // Any non-zero value means on; not reduced to 0 or 1.
    {kZoomDlgSection, "GuideXOR", &Settings::guideXor, SettingRule::AsRead, 9},
    {kZoomDlgSection, "ColorInfo", &Settings::colorInfo, SettingRule::Flag, 22,
     SettingWrite::WhenSet},
    {kPseudoDesktopSection, "PenSize", &Settings::penSize, SettingRule::Positive, 1},
    {kPseudoDesktopSection, "PenColor", &Settings::penColor, SettingRule::AsRead, 2},
    {kPseudoDesktopSection, "EdgeTolerance", &Settings::edgeTolerance, SettingRule::AsRead, 19,
     SettingWrite::WhenSet},
    {kPseudoDesktopSection, "SnapRadius", &Settings::snapRadius, SettingRule::AsRead, 20,
     SettingWrite::WhenSet},
    {kPseudoDesktopSection, "AllMonitors", &Settings::allMonitors, SettingRule::Flag, 21,
     SettingWrite::WhenSet},
    {kMainDlgSection, "UserUnit", &Settings::userUnit, SettingRule::UnitText, 10},
    {kMainDlgSection, "TopMost", &Settings::topMost, SettingRule::Flag, 11},
    // The zoom-use flag: a key of "MainDlg", not the section "ZoomDlg".
    {kMainDlgSection, "ZoomDlg", &Settings::zoomEnabled, SettingRule::Flag, 12},
    {kMainDlgSection, "Shape", &Settings::shape, SettingRule::Shape, 13},
    {kMainDlgSection, "WaitTime", &Settings::waitTime, SettingRule::AsRead, 14},
    {kMainDlgSection, "DlgX", &Settings::dlgX, SettingRule::DialogPlace, 15},
    {kMainDlgSection, "DlgY", &Settings::dlgY, SettingRule::DialogPlace, 16},
    {kPseudoDesktopSection, "Label", &Settings::label, SettingRule::Flag, 17,
     SettingWrite::WhenSet},
    {kMainDlgSection, "CopyFormat", &Settings::copyFormat, SettingRule::Text, 18,
     SettingWrite::WhenSet},
    {kMainDlgSection, "Hotkey", &Settings::hotKey, SettingRule::Text, 23, SettingWrite::WhenSet},
    {kMainDlgSection, "Tray", &Settings::tray, SettingRule::Flag, 24, SettingWrite::WhenSet},
};
