#pragma once
// The settings store's view of the application object (the INI file it
// names), and the main dialog's window rectangle as the settings take it.

#include <windows.h>

#include <string>
#include <utility>

#include "framework/win_app.h"
#include "framework/wnd.h"
#include "settings/settings.h"
#include "ui/win_geometry.h"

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

// A window's rectangle in screen coordinates, with left and top the smaller
// edges.
inline Rect WindowEdges(const CWnd& window)
{
    RECT rect{};
    window.GetWindowRect(&rect);
    Rect edges = ToRect(rect);
    if (edges.right < edges.left)
        std::swap(edges.left, edges.right);
    if (edges.bottom < edges.top)
        std::swap(edges.top, edges.bottom);
    return edges;
}
