#pragma once
// Shared pieces of the unit tests.

#include <ios>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>

#include <gtest/gtest.h>

#include "measure/geometry.h"
#include "measure/zoom_geometry.h"
#include "settings/settings.h"

// Names a parameterised case after the `name` member of its row.
struct CaseName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const
    {
        return row.param.name;
    }
};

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
