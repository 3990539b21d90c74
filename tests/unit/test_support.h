#pragma once
// Shared pieces of the unit tests.

#include <ios>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "measure/geometry.h"
#include "measure/zoom_geometry.h"
#include "settings/settings.h"
#include "tests/unit/ini_file_profile.h"

// Names a parameterised case after the `name` member of its row.
struct CaseName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const
    {
        return row.param.name;
    }
};

// The UTF-8 of the tests' literals as the core's UTF-16 text, read as the settings file
// reads it, and back, for failure messages. Well-formed text only.
inline std::u16string Utf16(std::string_view utf8)
{
    return DecodeUtf8(utf8);
}

inline std::string Utf8(std::u16string_view utf16)
{
    std::string text;
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < utf16.size())
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        if (code < 0x80) {
            text.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            text.push_back(static_cast<char>(0xC0 | (code >> 6)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            text.push_back(static_cast<char>(0xE0 | (code >> 12)));
            text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            text.push_back(static_cast<char>(0xF0 | (code >> 18)));
            text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return text;
}

// Monitor layouts as the system reports them, the primary first: alone, with a second
// monitor on the right (smaller, tops aligned), on the left (larger, reaching higher) and
// above.
inline const std::vector<Rect> kOneMonitor{{0, 0, 1280, 1024}};
inline const std::vector<Rect> kSideBySide{{0, 0, 1280, 1024}, {1280, 0, 2304, 768}};
inline const std::vector<Rect> kMonitorOnTheLeft{{0, 0, 1280, 1024}, {-1920, -56, 0, 1024}};
inline const std::vector<Rect> kMonitorAbove{{0, 0, 1280, 1024}, {128, -768, 1152, 0}};

// How GoogleTest shows the core's value types in failure messages. Found by
// argument-dependent lookup, so they live in the types' own (global)
// namespace.

inline void PrintTo(Point p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

inline void PrintTo(Size s, std::ostream* os)
{
    *os << s.width << " x " << s.height;
}

inline void PrintTo(const ZoomSize& s, std::ostream* os)
{
    *os << s.width << " x " << s.height << " ratio " << s.ratio;
}

inline void PrintTo(const ZoomCopy& c, std::ostream* os)
{
    *os << "src ";
    PrintTo(c.src, os);
    *os << " dst (" << c.dstX << ", " << c.dstY << ")";
}

inline void PrintTo(const GuideLine& g, std::ostream* os)
{
    *os << "(" << g.x1 << ", " << g.y1 << ")-(" << g.x2 << ", " << g.y2 << ")";
}

// Every setting with its key, in the order of the settings table.
inline void PrintTo(const Settings& settings, std::ostream* os)
{
    const char* separator = "{";
    for (const SettingRow& row : kSettingsTable) {
        *os << separator << "[" << row.section << "] " << row.key << "=";
        std::visit(
            [&](auto field) {
                using Field = decltype(field);
                if constexpr (std::is_same_v<Field, ShapeKind Settings::*>) {
                    *os << static_cast<int>(settings.*field);
                } else if constexpr (std::is_same_v<Field, std::u16string Settings::*>) {
                    *os << Utf8(settings.*field);
                } else if constexpr (std::is_same_v<Field, double Settings::*>) {
                    // Every digit: two units may differ in the last one.
                    const std::streamsize precision = os->precision(17);
                    *os << settings.*field;
                    os->precision(precision);
                } else {
                    *os << settings.*field;
                }
            },
            row.field);
        separator = ", ";
    }
    *os << "}";
}
