// A page in a real browser on the test display: Debian's chromium in an ordinary app
// window, with a profile of its own, at a scale factor of 1 so that a CSS pixel is a
// screen pixel. The window manager decides where the window goes (and chromium may put
// an info bar above the page): a test finds the page's place from its pixels.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

class BrowserWindow {
public:
    // Writes `html` into a folder of its own in the Unix /tmp and opens it in a window at
    // the top left of the screen; throws HarnessError if chromium cannot be started.
    explicit BrowserWindow(const std::string& html, SIZE window = {720, 440});
    // Ends the browser and every process it started, and removes its folder.
    ~BrowserWindow();
    BrowserWindow(const BrowserWindow&) = delete;
    BrowserWindow& operator=(const BrowserWindow&) = delete;

    // True when chromium is installed on the Unix side of the driver.
    static bool Installed();

private:
    std::string m_unixFolder;
    std::string m_processGroup;
};

}  // namespace e2e
