#pragma once
// The settings store's views of the application object (the INI file it
// names) and of the main dialog's window.

#include <windows.h>

#include <string>
#include <utility>

#include "app/settings.h"
#include "framework/win_app.h"
#include "framework/win_geometry.h"
#include "framework/wnd.h"

class AppProfileStore final : public ProfileStore {
public:
    explicit AppProfileStore(const CWinApp& app) : m_app(app) {}

    int32_t getInt(const char* section, const char* key, int32_t defaultValue) override
    {
        return m_app.GetProfileInt(section, key, defaultValue);
    }
    std::string getString(const char* section, const char* key) override
    {
        return m_app.GetProfileString(section, key);
    }
    bool writeInt(const char* section, const char* key, int32_t value) override
    {
        return m_app.WriteProfileInt(section, key, value);
    }
    bool writeString(const char* section, const char* key, const char* text) override
    {
        return m_app.WriteProfileString(section, key, text);
    }

private:
    const CWinApp& m_app;
};

class WindowPosition final : public DialogPosition {
public:
    explicit WindowPosition(const CWnd& window) : m_window(window) {}

    void moveTo(Point topLeft) override
    {
        m_window.SetWindowPos(HWND_TOP, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE);
    }
    bool isMinimized() const override { return m_window.IsIconic(); }
    Rect windowRect() const override
    {
        RECT rect{};
        m_window.GetWindowRect(&rect);
        Rect edges = ToRect(rect);
        if (edges.right < edges.left)
            std::swap(edges.left, edges.right);
        if (edges.bottom < edges.top)
            std::swap(edges.top, edges.bottom);
        return edges;
    }

private:
    const CWnd& m_window;
};
