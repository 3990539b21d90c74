// The program's own texts in its two languages, as the tests expect to see them.
#pragma once

#include <ostream>

#include "resource.h"

namespace e2e {

// Both languages fill this struct by position, so a new field needs its text at the same place in
// each initialiser; one left out at the end would be a null pointer without a compile error.
struct UiTexts {
    const char* exitButton;
    const char* distButton;
    // The ampersand marks the menu item's access key. The Japanese text carries it in brackets at
    // the end, as in (&S).
    const char* setupItem;
    const char* aboutItem;
    const char* aboutCaption;
    const char* versionLine;
    const char* setOverZero;
};

inline constexpr UiTexts kEnglish{"Exit",
                                  "Dist",
                                  "&Setup",
                                  "&About Pixtape...",
                                  "Pixtape Version Info",
                                  "Pixtape Version 3.01",
                                  "Please set over 0 value"};

inline constexpr UiTexts kJapanese{"終了",
                                   "距離",
                                   "設定(&S)",
                                   "Pixtape のﾊﾞｰｼﾞｮﾝ情報(&A)...",
                                   "Pixtapeのﾊﾞｰｼﾞｮﾝ情報",
                                   "Pixtape Version 3.01",
                                   "0より大きい値をセットしてください"};

struct TooltipCase {
    const char* name;
    // The button's command ID from resource.h, which ties both texts to one button.
    int command;
    const char* english;
    const char* japanese;

    friend void PrintTo(const TooltipCase& c, std::ostream* out) { *out << c.name; }
};

// The five shapes come first, then the two flags; a test can take a whole entry as its parameter.
inline constexpr TooltipCase kTooltips[] = {
    {"Line", ID_DRAW_LINE, "Draw Line", "直線を描く"},
    {"Rect", ID_DRAW_RECT, "Draw Rect", "長方形を描く"},
    {"Circle", ID_DRAW_CIRCLE, "Draw Circle", "円を描く"},
    {"PolyLine", ID_DRAW_POLYLINE, "Draw Poly Line", "折れ線を描く"},
    {"Spacing", ID_MEASURE_SPACING, "Measure Spacing", "間隔を測る"},
    {"TopMost", ID_TOPMOST, "Set TopMost window", "常に手前に表示"},
    {"Zoom", ID_USE_ZOOM, "Use zoom window", "ズーム使用"},
};

}  // namespace e2e
