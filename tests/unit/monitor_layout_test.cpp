/*
 * Checks how a list of monitors becomes the area an overlay has to cover. OverlayArea gives the
 * rectangle around the chosen monitors together with the parts of it that no monitor shows, and
 * PrimaryMonitor finds the one used when the overlay is limited to a single monitor. Rectangles
 * are left, top, right, bottom, and a monitor that begins at 1280 touches one that ends there
 * without a gap. The primary monitor's corner need not be the top left of the whole, so
 * coordinates can be negative.
 */
#include "measure/monitor_layout.h"

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace {

// A monitor whose work area is all of it.
Monitor Whole(Rect area, bool primary = false)
{
    return {area, area, primary};
}

struct CoverCase {
    const char* name;
    std::vector<Monitor> monitors;
    // False limits the area to the primary monitor, and the others then leave no uncovered parts
    // either.
    bool allMonitors;
    Rect covered;
    // Compared as a list, so the way the bare space is cut up and the order of the pieces both
    // matter.
    std::vector<Rect> uncovered;
};

void PrintTo(const CoverCase& c, std::ostream* os)
{
    *os << c.name;
}

class Overlay : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Overlay, CoversTheMonitorsAndKnowsWhereNoneIs)
{
    const CoverCase& c = GetParam();
    const CoveredArea area = OverlayArea(c.monitors, c.allMonitors);
    EXPECT_EQ(area.rect, c.covered);
    EXPECT_EQ(area.uncovered, c.uncovered);
}

const Monitor kPrimary = Whole({0, 0, 1280, 1024}, true);

// In AGapBetween the bare space is cut at the height where the shorter monitor ends: from 0 to 768
// only the strip from 1280 to 1400 is bare, and from 768 to 1024 everything from 1280 to 2424. The
// monitor without size sits at 5000 so that counting it by mistake would stretch the covered
// rectangle out to there.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Overlay,
    ::testing::Values(
        CoverCase{"OneMonitor", {kPrimary}, true, {0, 0, 1280, 1024}, {}},
        CoverCase{"OneMonitorOptionOff", {kPrimary}, false, {0, 0, 1280, 1024}, {}},
        CoverCase{"SideBySideOfOneHeight",
                  {kPrimary, Whole({1280, 0, 2560, 1024})},
                  true,
                  {0, 0, 2560, 1024},
                  {}},
        // The layout of the two-monitor display: the shorter one leaves a corner bare.
        CoverCase{"SideBySideOfTwoHeights",
                  {kPrimary, Whole({1280, 0, 2304, 768})},
                  true,
                  {0, 0, 2304, 1024},
                  {{1280, 768, 2304, 1024}}},
        CoverCase{"LeftOfThePrimaryAndLower",
                  {Whole({0, 0, 1920, 1080}, true), Whole({-1280, 56, 0, 1080})},
                  true,
                  {-1280, 0, 1920, 1080},
                  {{-1280, 0, 0, 56}}},
        CoverCase{"AboveThePrimaryAndNarrower",
                  {kPrimary, Whole({0, -768, 1024, 0})},
                  true,
                  {0, -768, 1280, 1024},
                  {{1024, -768, 1280, 0}}},
        // The gap runs down between them; below the shorter one it joins the bare corner.
        CoverCase{"AGapBetween",
                  {kPrimary, Whole({1400, 0, 2424, 768})},
                  true,
                  {0, 0, 2424, 1024},
                  {{1280, 0, 1400, 768}, {1280, 768, 2424, 1024}}},
        CoverCase{"ThreeInAnL",
                  {kPrimary, Whole({1280, 0, 2560, 1024}), Whole({0, 1024, 1280, 2048})},
                  true,
                  {0, 0, 2560, 2048},
                  {{1280, 1024, 2560, 2048}}},
        // Mirrored monitors show the same pixels.
        CoverCase{
            "OneInsideAnother", {kPrimary, Whole({0, 0, 1024, 768})}, true, {0, 0, 1280, 1024}, {}},
        CoverCase{"OptionOffIsThePrimaryListedSecond",
                  {Whole({-1280, 56, 0, 1080}), Whole({0, 0, 1920, 1080}, true)},
                  false,
                  {0, 0, 1920, 1080},
                  {}},
        CoverCase{"OptionOffWithoutAPrimaryIsTheFirst",
                  {Whole({0, 0, 800, 600}), Whole({800, 0, 1600, 600})},
                  false,
                  {0, 0, 800, 600},
                  {}},
        CoverCase{"AMonitorOfNoSizeCountsForNothing",
                  {kPrimary, Whole({5000, 5000, 5000, 5000})},
                  true,
                  {0, 0, 1280, 1024},
                  {}},
        CoverCase{"NoMonitors", {}, true, {}, {}},
        CoverCase{"NoMonitorsOptionOff", {}, false, {}, {}}),
    CaseName());

TEST(PrimaryMonitor, IsTheOneFlaggedOrElseTheFirst)
{
    const std::vector<Monitor> flagged{Whole({-800, 0, 0, 600}), kPrimary};
    // Addresses are compared, not contents: the result points into the caller's list, so it can be
    // used only as long as that list lives unchanged. An empty list gives a null pointer.
    EXPECT_EQ(PrimaryMonitor(flagged), &flagged[1]);
    const std::vector<Monitor> unflagged{Whole({-800, 0, 0, 600}), Whole({0, 0, 800, 600})};
    EXPECT_EQ(PrimaryMonitor(unflagged), &unflagged[0]);
    EXPECT_EQ(PrimaryMonitor({}), nullptr);
}

}  // namespace
