#pragma once
// The settings store's view of the application object (the INI file it
// names), and the main dialog's window rectangle as the settings take it.

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "framework/win_app.h"
#include "framework/wnd.h"
#include "settings/settings.h"
#include "ui/core_text.h"
#include "ui/win_geometry.h"

class AppProfileStore final : public ProfileStore {
public:
    explicit AppProfileStore(const CWinApp& app) : m_app(app) {}

    int32_t getInt(const char* section, const char* key, int32_t defaultValue) override
    {
        return m_app.GetProfileInt(WideName(section).c_str(), WideName(key).c_str(), defaultValue);
    }
    std::u16string getString(const char* section, const char* key) override
    {
        return FromWide(m_app.GetProfileString(WideName(section).c_str(), WideName(key).c_str()));
    }
    bool writeInt(const char* section, const char* key, int32_t value) override
    {
        return m_app.WriteProfileInt(WideName(section).c_str(), WideName(key).c_str(), value);
    }
    bool writeString(const char* section, const char* key, std::u16string_view text) override
    {
        return m_app.WriteProfileString(WideName(section).c_str(), WideName(key).c_str(),
                                        ToWide(text).c_str());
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
