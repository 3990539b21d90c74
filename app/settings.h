#pragma once
// Every user setting of the program, read from the INI file once when the
// main dialog opens and written back once when it closes.

#include <string>
#include <vector>

#include "measure/geometry.h"
#include "measure/shape_kind.h"

// The INI file as the settings store sees it (the platform's
// private-profile calls on the file the application named).
class ProfileStore {
public:
    // The key's integer value, or `defaultValue` when the key is absent.
    virtual int32_t getInt(const char* section, const char* key, int32_t defaultValue) = 0;
    // The key's text; empty when the key is absent.
    virtual std::string getString(const char* section, const char* key) = 0;
    // Both writers return true when the value reached the file.
    virtual bool writeInt(const char* section, const char* key, int32_t value) = 0;
    virtual bool writeString(const char* section, const char* key, const char* text) = 0;

protected:
    ~ProfileStore() = default;
};

// The main dialog's window as the settings store sees it.
class DialogPosition {
public:
    // Moves the top-left corner to `topLeft`, keeps the size and brings the
    // window to the top of the z-order.
    virtual void moveTo(Point topLeft) = 0;
    virtual bool isMinimized() const = 0;
    // The window rectangle in screen coordinates.
    virtual Rect windowRect() const = 0;
    // The rows from the window's top edge down to its client area: the
    // frame and the title bar.
    virtual int32_t captionHeight() const = 0;
    // The work areas of the monitors attached now, in screen coordinates.
    virtual std::vector<Rect> workAreas() const = 0;

protected:
    ~DialogPosition() = default;
};

// Where the zoom window opens when no usable place is stored.
inline constexpr Point kZoomDefaultPlace{10, 10};

struct Settings {
    // [MainDlg]
    int32_t topMost = 0;
    int32_t zoomEnabled = 0;
    ShapeKind shape = ShapeKind::Line;
    int32_t waitTime = 100;
    int32_t dlgX = -1;
    int32_t dlgY = -1;

    // [PseudoDesktop]
    int32_t penSize = 3;
    Color penColor = 0x7FBFFF;

    // [ZoomDlg]
    int32_t zoomWidth = 51;
    int32_t zoomHeight = 41;
    int32_t zoomRatio = 5;
    int32_t zoomX = kZoomDefaultPlace.x;
    int32_t zoomY = kZoomDefaultPlace.y;
    Color guideColor = 0;
    int32_t guideXor = 0;

    // Reads every key, sets `userUnit` (the measurement's calibration) and
    // moves the dialog to its stored place when its title bar would be
    // reachable there (app/window_place.h); otherwise the dialog stays where
    // it would open without settings.
    void load(ProfileStore& profile, double& userUnit, DialogPosition& dialog);
    // Writes every key; the dialog's place only when it is not minimized.
    // True when every write reached the file.
    bool save(ProfileStore& profile, double userUnit, const DialogPosition& dialog) const;
};
