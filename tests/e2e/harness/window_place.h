// Where a window of the program lies and where it was stored: its title bar, whether the
// user can still get hold of it, and the corner the settings file keeps.
#pragma once

#include <windows.h>

#include <optional>
#include <ostream>
#include <string>

namespace e2e {

// A window's title bar: its top rows down to the client area, across the window.
RECT TitleBar(HWND window);

// Empty when a grip of `bar` (64 x 8 pixels, or the whole bar if it is smaller) lies on
// the work area of one monitor; otherwise what shows of it at most, for the failure.
std::string GripProblem(const RECT& bar);

// The window corner stored in `section` of the settings text (DlgX, DlgY).
std::optional<POINT> SavedCorner(const std::string& ini, const char* section = "MainDlg");

// The settings text that stores that corner in `section`, as written (any text) or of a point.
std::string StoredCornerIni(const char* section, const std::string& x, const std::string& y);
std::string StoredCornerIni(const char* section, POINT corner);

// A zoom window's place stored in the settings file and where its title bar opens.
struct StoredZoomCase {
    const char* name;
    POINT stored;
    POINT opensAt;

    friend void PrintTo(const StoredZoomCase& c, std::ostream* out) { *out << c.name; }
};

// The program's window as it opens from a stored place: waits until `window` (named `what`
// for the failure) has settled, puts its title bar in `bar`, and expects the user to be
// able to get hold of it.
void ExpectReachableTitleBar(HWND window, const char* what, RECT& bar);

// The settings text `ini` saved at exit keeps `bar`'s corner in `section`, where the user
// can get hold of the bar again.
void ExpectSavedAt(const std::string& ini, const char* section, const RECT& bar);

}  // namespace e2e
