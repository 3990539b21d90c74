#include "harness/browser.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "harness/pxtape_app.h"
#include "harness/x_server.h"

namespace e2e {

namespace {

std::string RandomToken()
{
    std::random_device random;
    const uint64_t token = (uint64_t{random()} << 32) | random();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(token));
    return text;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

}  // namespace

bool BrowserWindow::Installed()
{
    return UnderWine() &&
           Trimmed(RunUnixCommand("[ -x /usr/bin/chromium ] && echo yes || :")) == "yes";
}

BrowserWindow::BrowserWindow(const std::string& html, SIZE window)
    : m_unixFolder("/tmp/pxtape-e2e-browser-" + RandomToken())
{
    // Wine maps the root of the Unix file system to drive Z:.
    const std::filesystem::path folder =
        L"Z:" + std::filesystem::path(m_unixFolder).make_preferred().wstring();
    std::filesystem::create_directories(folder / L"profile");
    {
        std::ofstream page(folder / L"page.html", std::ios::binary);
        if (!(page << html))
            throw HarnessError("cannot write the browser's page");
    }
    // In a session of its own, so that its process group holds every process it starts.
    // As root chromium runs only without its sandbox, and then says so in an info bar
    // unless it is told that this is a test.
    const std::string start =
        "cd " + m_unixFolder +
        " || exit 1\n"
        "sandbox=\n"
        "[ \"$(id -u)\" -eq 0 ] && sandbox='--no-sandbox --test-type'\n"
        "setsid /usr/bin/chromium --app=file://" +
        m_unixFolder +
        "/page.html --force-device-scale-factor=1 --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync "
        "--disable-gpu --user-data-dir=" +
        m_unixFolder + "/profile --window-position=0,0 --window-size=" + std::to_string(window.cx) +
        "," + std::to_string(window.cy) +
        " $sandbox </dev/null >/dev/null 2>&1 &\n"
        "echo $!\n";
    m_processGroup = Trimmed(RunUnixCommand(start));
    if (m_processGroup.empty() ||
        m_processGroup.find_first_not_of("0123456789") != std::string::npos)
        throw HarnessError("chromium did not start: \"" + m_processGroup + "\"");
}

BrowserWindow::~BrowserWindow()
{
    const std::string group = "-" + m_processGroup;
    try {
        RunUnixCommand("kill -TERM -- " + group +
                       " 2>/dev/null\n"
                       "i=0\n"
                       "while kill -0 -- " +
                       group +
                       " 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done\n"
                       "kill -KILL -- " +
                       group + " 2>/dev/null\nrm -rf " + m_unixFolder + "\nexit 0\n");
    } catch (const HarnessError&) {
        // The display is going: the browser goes with it.
    }
}

}  // namespace e2e
