#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

#include "framework/text_rules.h"
#include "settings/window_place.h"

namespace {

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
// precision; none when the text holds no number, or one too large for single
// precision (a number too small for it is 0). Written by hand because sscanf
// and strtof follow the C locale's decimal point, while the file always
// holds '.'.
std::optional<double> UnitFromText(std::string_view text)
{
    if (text.empty())
        return std::nullopt;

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
        return std::nullopt;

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

    // The scan above has read the number's grammar; strtof (not from_chars, whose
    // tables of powers would be a tenth of the program) rounds it to a float.
    std::string number(text.substr(numberStart, numberEnd - numberStart));
    ToLocaleDecimalPoint(number);
    char* parsed = nullptr;
    errno = 0;
    float value = std::strtof(number.c_str(), &parsed);
    if (parsed != number.c_str() + number.size())
        return std::nullopt;
    if (errno == ERANGE && (value == 0.0f || std::isinf(value))) {
        if (significant && magnitude > 0)
            return std::nullopt;
        value = 0.0f;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return static_cast<double>(negative ? -value : value);
}

// The unit's text as the scan reads it: a character beyond ASCII is no part of
// a number and ends the scan, as any other letter does.
std::string ScannedText(std::u16string_view text)
{
    std::string scanned(text.size(), '\0');
    std::transform(text.begin(), text.end(), scanned.begin(),
                   [](char16_t c) { return c < 0x80 ? static_cast<char>(c) : '\x7F'; });
    return scanned;
}

// "%f": fixed point, six decimals, always '.'.
std::u16string FormatUnit(double unit)
{
    // Large enough for the fixed-point text of any double. printf rather than to_chars,
    // whose floating-point part would link over 170 KB of tables into the program; '.'
    // whatever locale a DLL in the process gave the C runtime.
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.6f", unit);
    if (length < 0 || static_cast<size_t>(length) >= sizeof buffer)
        return {};
    std::replace(buffer, buffer + length, ',', '.');
    return std::u16string(buffer, buffer + length);
}

// ---- One row's key into its field, by the field's type ----------------------

void Read(ProfileStore& profile, const SettingRow& row, int32_t& value)
{
    switch (row.rule) {
    case SettingRule::Positive:
        if (const int32_t read = profile.getInt(row.section, row.key, 0); read > 0)
            value = read;
        return;
    case SettingRule::Flag:
        value = profile.getInt(row.section, row.key, value) != 0 ? 1 : 0;
        return;
    default:  // AsRead, DialogPlace
        value = profile.getInt(row.section, row.key, value);
        return;
    }
}

void Read(ProfileStore& profile, const SettingRow& row, Color& color)
{
    color = static_cast<Color>(profile.getInt(row.section, row.key, AsStoredInt(color)));
}

void Read(ProfileStore& profile, const SettingRow& row, ShapeKind& shape)
{
    constexpr int32_t kFirst = static_cast<int32_t>(ShapeKind::Line);
    constexpr int32_t kLast = static_cast<int32_t>(ShapeKind::Spacing);
    const int32_t stored = profile.getInt(row.section, row.key, static_cast<int32_t>(shape));
    if (stored >= kFirst && stored <= kLast)
        shape = static_cast<ShapeKind>(stored);
}

void Read(ProfileStore& profile, const SettingRow& row, double& unit)
{
    const std::u16string text = profile.getString(row.section, row.key);
    if (const std::optional<double> read = UnitFromText(ScannedText(text)))
        unit = *read;
}

void Read(ProfileStore& profile, const SettingRow& row, std::u16string& text)
{
    if (std::u16string read = profile.getString(row.section, row.key); !read.empty())
        text = std::move(read);
}

bool Write(ProfileStore& profile, const SettingRow& row, int32_t value)
{
    return profile.writeInt(row.section, row.key, value);
}

bool Write(ProfileStore& profile, const SettingRow& row, Color color)
{
    return profile.writeInt(row.section, row.key, AsStoredInt(color));
}

bool Write(ProfileStore& profile, const SettingRow& row, ShapeKind shape)
{
    return profile.writeInt(row.section, row.key, static_cast<int32_t>(shape));
}

bool Write(ProfileStore& profile, const SettingRow& row, double unit)
{
    return profile.writeString(row.section, row.key, FormatUnit(unit));
}

bool Write(ProfileStore& profile, const SettingRow& row, const std::u16string& text)
{
    return profile.writeString(row.section, row.key, text);
}

// ---- The table's own rules ---------------------------------------------------

template <typename T>
constexpr bool Holds(const SettingRow& row)
{
    return std::holds_alternative<T Settings::*>(row.field);
}

constexpr bool RuleFitsField(const SettingRow& row)
{
    switch (row.rule) {
    case SettingRule::AsRead:
        return Holds<int32_t>(row) || Holds<Color>(row);
    case SettingRule::Positive:
    case SettingRule::Flag:
    case SettingRule::DialogPlace:
        return Holds<int32_t>(row);
    case SettingRule::Shape:
        return Holds<ShapeKind>(row);
    case SettingRule::UnitText:
        return Holds<double>(row);
    case SettingRule::Text:
        return Holds<std::u16string>(row);
    }
    return false;
}

constexpr size_t kRowCount = std::size(kSettingsTable);

// The indices of the rows in the order of their load steps; kRowCount marks
// a step that no row or more than one row takes.
constexpr std::array<size_t, kRowCount> LoadOrder()
{
    std::array<size_t, kRowCount> order{};
    order.fill(kRowCount);
    std::array<int, kRowCount> taken{};
    for (size_t i = 0; i < kRowCount; ++i) {
        const int step = kSettingsTable[i].loadStep;
        if (step < 1 || static_cast<size_t>(step) > kRowCount)
            continue;
        order[step - 1] = ++taken[step - 1] == 1 ? i : kRowCount;
    }
    return order;
}

constexpr std::array<size_t, kRowCount> kLoadOrder = LoadOrder();

static_assert(std::all_of(std::begin(kSettingsTable), std::end(kSettingsTable), RuleFitsField),
              "a rule that does not fit the type of its field");
static_assert(std::find(kLoadOrder.begin(), kLoadOrder.end(), kRowCount) == kLoadOrder.end(),
              "the load steps must number the rows from 1, each once");

}  // namespace

Settings Settings::load(ProfileStore& profile)
{
    Settings settings;
    for (const size_t index : kLoadOrder) {
        const SettingRow& row = kSettingsTable[index];
        std::visit([&](auto field) { Read(profile, row, settings.*field); }, row.field);
    }
    return settings;
}

bool Settings::save(ProfileStore& profile, std::optional<Rect> dialogWindow) const
{
    Settings written = *this;
    if (dialogWindow) {
        written.dlgX = std::min(dialogWindow->left, dialogWindow->right);
        written.dlgY = std::min(dialogWindow->top, dialogWindow->bottom);
    }
    // Every key is written even after a failure: what does reach the file is
    // still the newest.
    bool reached = true;
    const Settings defaults;
    for (const SettingRow& row : kSettingsTable) {
        if (row.rule == SettingRule::DialogPlace && !dialogWindow)
            continue;
        if (row.write == SettingWrite::WhenSet) {
            const bool isDefault = std::visit(
                [&](auto field) { return written.*field == defaults.*field; }, row.field);
            if (isDefault && profile.getString(row.section, row.key).empty())
                continue;
        }
        const auto write = [&](auto field) { return Write(profile, row, written.*field); };
        reached = std::visit(write, row.field) && reached;
    }
    return reached;
}

std::optional<Point> Settings::dialogPlace(Size dialogSize, int32_t captionHeight,
                                           std::span<const Rect> workAreas) const
{
    // A place whose title bar is off every monitor would be saved again at
    // exit and never come back.
    if (dlgX == -1 || dlgY == -1)
        return std::nullopt;
    const Point stored{dlgX, dlgY};
    if (!TitleBarReachable(stored, dialogSize, captionHeight, workAreas))
        return std::nullopt;
    return stored;
}

Point Settings::zoomPlace(Size zoomSize, int32_t captionHeight,
                          std::span<const Rect> workAreas) const
{
    return ReachablePlace({zoomX, zoomY}, kZoomDefaultPlace, zoomSize, captionHeight, workAreas);
}

int32_t Settings::clampedPenSize() const
{
    return std::clamp(penSize, kMinPenSize, kMaxPenSize);
}

int32_t Settings::clampedWaitTime() const
{
    return std::clamp(waitTime, int32_t{0}, kMaxWaitTime);
}

ZoomSize Settings::clampedZoom() const
{
    return ZoomGeometry::limits(zoomWidth, zoomHeight, zoomRatio);
}

int32_t Settings::clampedEdgeTolerance() const
{
    return std::clamp(edgeTolerance, int32_t{0}, kMaxEdgeTolerance);
}

int32_t Settings::clampedSnapRadius() const
{
    return std::clamp(snapRadius, int32_t{0}, kMaxSnapRadius);
}
