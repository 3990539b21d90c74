#include "app/settings.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "app/window_place.h"

namespace {

constexpr char kMainDlg[] = "MainDlg";
constexpr char kPseudoDesktop[] = "PseudoDesktop";
constexpr char kZoomDlg[] = "ZoomDlg";

constexpr double kDefaultUserUnit = 1.0;

void TakeIfPositive(int32_t& field, int32_t value)
{
    if (value > 0)
        field = value;
}

int32_t AsStoredInt(Color color)
{
    // Kept as the signed decimal text of the same 32 bits.
    return static_cast<int32_t>(color);
}

bool IsScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The unit as sscanf("%f") reads it: leading white space skipped, then an
// optional sign, digits with an optional decimal point, an optional
// exponent; whatever follows is ignored. The number passes through single
// precision. Written by hand because sscanf and strtof follow the C locale's
// decimal point, while the file always holds '.'.
double UnitFromText(std::string_view text)
{
    if (text.empty())
        return kDefaultUserUnit;

    size_t i = 0;
    while (i < text.size() && IsScanSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // The decimal exponent of the first non-zero digit tells an overflow
    // from an underflow when the value leaves the float range.
    const size_t numberStart = i;
    size_t digitCount = 0;
    bool significant = false;
    int64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digitCount) {
        if (significant)
            ++magnitude;
        else if (text[i] != '0')
            significant = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i, ++digitCount) {
            if (!significant) {
                --magnitude;
                if (text[i] != '0')
                    significant = true;
            }
        }
    }
    if (digitCount == 0)
        return kDefaultUserUnit;

    size_t numberEnd = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        bool negativeExponent = false;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
            negativeExponent = text[e] == '-';
            ++e;
        }
        int64_t exponent = 0;
        const size_t exponentStart = e;
        for (; e < text.size() && IsDigit(text[e]); ++e) {
            if (exponent < 1'000'000)
                exponent = exponent * 10 + (text[e] - '0');
        }
        // "1e" is the number 1 followed by a stray letter.
        if (e > exponentStart) {
            numberEnd = e;
            magnitude += negativeExponent ? -exponent : exponent;
        }
    }

    float value = 0.0f;
    const char* first = text.data() + numberStart;
    const char* last = text.data() + numberEnd;
    const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        if (significant && magnitude > 0)
            return kDefaultUserUnit;
        value = 0.0f;
    } else if (result.ec != std::errc()) {
        return kDefaultUserUnit;
    }
    if (!std::isfinite(value))
        return kDefaultUserUnit;
    return static_cast<double>(negative ? -value : value);
}

// "%f": fixed point, six decimals, always '.'.
template <size_t N>
const char* FormatUnit(double unit, char (&buffer)[N])
{
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + N - 1, unit, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) {
        buffer[0] = '\0';
        return buffer;
    }
    *result.ptr = '\0';
    return buffer;
}

}  // namespace

void Settings::load(ProfileStore& profile, double& userUnit, DialogPosition& dialog)
{
    TakeIfPositive(penSize, profile.getInt(kPseudoDesktop, "PenSize", 0));
    penColor = static_cast<Color>(profile.getInt(kPseudoDesktop, "PenColor", 0x7FBFFF));

    TakeIfPositive(zoomWidth, profile.getInt(kZoomDlg, "Width", 0));
    TakeIfPositive(zoomHeight, profile.getInt(kZoomDlg, "Height", 0));
    TakeIfPositive(zoomRatio, profile.getInt(kZoomDlg, "Zoom", 0));
    // 0 and below count as unset, so a zoom window at the left or top screen
    // edge (or on a monitor beyond it) comes back at 10 on that axis.
    TakeIfPositive(zoomX, profile.getInt(kZoomDlg, "DlgX", 0));
    TakeIfPositive(zoomY, profile.getInt(kZoomDlg, "DlgY", 0));
    guideColor = static_cast<Color>(profile.getInt(kZoomDlg, "GuideColor", 0));
    guideXor = profile.getInt(kZoomDlg, "GuideXOR", 0);

    userUnit = UnitFromText(profile.getString(kMainDlg, "UserUnit"));
    topMost = profile.getInt(kMainDlg, "TopMost", 0) != 0 ? 1 : 0;
    zoomEnabled = profile.getInt(kMainDlg, "ZoomDlg", 0) != 0 ? 1 : 0;
    const int32_t storedShape = profile.getInt(kMainDlg, "Shape", 0);
    shape = storedShape < static_cast<int32_t>(ShapeKind::Line) ||
                    storedShape > static_cast<int32_t>(ShapeKind::PolyLine)
                ? ShapeKind::Line
                : static_cast<ShapeKind>(storedShape);
    waitTime = profile.getInt(kMainDlg, "WaitTime", 100);
    dlgX = profile.getInt(kMainDlg, "DlgX", -1);
    dlgY = profile.getInt(kMainDlg, "DlgY", -1);

    // -1 on either axis means "never saved". A place whose title bar is off
    // every monitor would be saved again at exit and never come back.
    if (dlgX == -1 || dlgY == -1)
        return;
    const Point stored{dlgX, dlgY};
    if (TitleBarReachable(stored, SizeOf(dialog.windowRect()), dialog.captionHeight(), dialog.workAreas()))
        dialog.moveTo(stored);
}

bool Settings::save(ProfileStore& profile, double userUnit, const DialogPosition& dialog) const
{
    // Every key is written even after a failure: what does reach the file is
    // still the newest.
    bool written = true;
    const auto writeInt = [&](const char* section, const char* key, int32_t value) {
        written = profile.writeInt(section, key, value) && written;
    };

    writeInt(kZoomDlg, "DlgX", zoomX);
    writeInt(kZoomDlg, "DlgY", zoomY);
    writeInt(kZoomDlg, "Width", zoomWidth);
    writeInt(kZoomDlg, "Height", zoomHeight);
    writeInt(kZoomDlg, "Zoom", zoomRatio);
    writeInt(kZoomDlg, "GuideColor", AsStoredInt(guideColor));
    writeInt(kZoomDlg, "GuideXOR", guideXor);

    writeInt(kPseudoDesktop, "PenSize", penSize);
    writeInt(kPseudoDesktop, "PenColor", AsStoredInt(penColor));

    // Large enough for the fixed-point text of any double.
    char unitText[400];
    written = profile.writeString(kMainDlg, "UserUnit", FormatUnit(userUnit, unitText)) && written;
    writeInt(kMainDlg, "TopMost", topMost);
    writeInt(kMainDlg, "ZoomDlg", zoomEnabled);
    writeInt(kMainDlg, "Shape", static_cast<int32_t>(shape));
    writeInt(kMainDlg, "WaitTime", waitTime);

    // A minimized window's rectangle is the icon's parking place, not where
    // the dialog should come back: keep what the file had.
    if (dialog.isMinimized())
        return written;
    const Rect window = dialog.windowRect();
    writeInt(kMainDlg, "DlgX", window.left < window.right ? window.left : window.right);
    writeInt(kMainDlg, "DlgY", window.top < window.bottom ? window.top : window.bottom);
    return written;
}
