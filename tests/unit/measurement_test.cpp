/*
 * Drives a Measurement through anchoring, updating, converting and calibrating, and compares its
 * public fields with numbers worked out by hand. A pixel value divided by the unit gives the user
 * value. The fixture's record refers to the fixture's shape and reports to its view, while the
 * view points back at the record and takes a snapshot of it at each callback. Those snapshots let
 * a test check the order inside one operation, such as conversion before refresh, as well as the
 * final state. The tables set the record's fields directly to reach a starting state.
 */
#include "measure/measurement.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace {

// NaN fails every ordered comparison, so a test for "zero or less" lets it through; the cases that
// use it make sure it is refused as a unit as well. It also differs from itself, so expectations
// on it need isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Its magnitude, 2147483648, is one more than int32_t can hold, which makes it the hard case for
// taking an absolute value.
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

// What the owner saw at each callback, with the unit and user values of that
// moment, so the order of the steps inside an operation shows.
struct ViewEvent {
    // Refresh asks the owner to show the current values; Report tells it that a unit was refused.
    enum Kind { Refresh, Report } kind;
    double userUnit;
    double userDx;
    double userDy;
    double userDist;
};

// Stands in for the owner of the record. The pointer to the record must be set before the first
// callback, because each callback reads through it.
class RecordingView final : public MeasurementView {
public:
    void refresh() override { Record(ViewEvent::Refresh); }
    void reportInvalidUnit() override { Record(ViewEvent::Report); }

    int Count(ViewEvent::Kind kind) const
    {
        int n = 0;
        for (const ViewEvent& e : events)
            n += e.kind == kind ? 1 : 0;
        return n;
    }

    // Not owned. The record needs the view when it is constructed, so the view can learn of the
    // record only afterwards.
    const Measurement* watched = nullptr;
    std::vector<ViewEvent> events;

private:
    void Record(ViewEvent::Kind kind)
    {
        // The numbers are copied at the moment of the call, so later changes to the record do not
        // alter an event already stored.
        events.push_back(
            {kind, watched->userUnit, watched->userDx, watched->userDy, watched->userDist});
    }
};

// The members are declared in the order they depend on each other: the record comes last because
// it is given the shape and the view, and so it is also destroyed first.
class MeasurementTest : public ::testing::Test {
protected:
    // The body runs after the members have been constructed, so the record exists by the time the
    // view is pointed at it.
    MeasurementTest() { view.watched = &record; }

    // The record follows this variable rather than a copy of its first value, so a test changes
    // the tool simply by assigning here.
    ShapeKind shape = ShapeKind::Line;
    RecordingView view;
    Measurement record{shape, view};
};

// A unit of 0 means that none is set yet: an update then still measures in pixels but leaves the
// user values alone, as the UnitZeroKeepsUserValues case shows.
TEST_F(MeasurementTest, StartsAtZeroUntilTheSettingsLoadTheUnit)
{
    EXPECT_EQ(record.pixelDx, 0);
    EXPECT_EQ(record.pixelDy, 0);
    EXPECT_EQ(record.pixelDist, 0.0);
    EXPECT_EQ(record.userDist, 0.0);
    EXPECT_EQ(record.userDx, 0.0);
    EXPECT_EQ(record.userDy, 0.0);
    EXPECT_EQ(record.userUnit, 0.0);
    EXPECT_EQ(record.polylineBase, 0.0);
    EXPECT_EQ(record.origin, (Point{0, 0}));
}

TEST_F(MeasurementTest, StartAnchorsWithoutRefreshAndKeepsTheShownValues)
{
    // Values other than zero are planted so that a reset would be noticed. Only the poly-line base
    // is expected to be cleared; the last result stays on show until the next update.
    record.pixelDx = 7;
    record.userDist = 9.0;
    record.polylineBase = 40.0;
    record.start({12, -30});

    EXPECT_EQ(record.origin, (Point{12, -30}));
    EXPECT_EQ(record.polylineBase, 0.0);
    EXPECT_EQ(record.pixelDx, 7);
    EXPECT_EQ(record.userDist, 9.0);
    EXPECT_TRUE(view.events.empty());
}

// ---------------------------------------------------------------------------
// update

struct UpdateCase {
    const char* name;
    ShapeKind shape;
    double unit;
    Point origin;
    Point end;
    // Asks for the end point to be fixed as a vertex. It matters for a poly-line only.
    bool commit;
    // The deltas are end minus origin, so they carry a sign, while the distance does not.
    int32_t pixelDx;
    int32_t pixelDy;
    double pixelDist;
    // Expected user values; the record starts with (7, 8, 9) in them.
    double userDx;
    double userDy;
    double userDist;
    // The same as the origin in these cases, since none of them is a poly-line.
    Point originAfter;
};

void PrintTo(const UpdateCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameter comes in through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class MeasurementUpdate : public MeasurementTest,
                          public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(MeasurementUpdate, ComputesPixelAndUserValuesThenRefreshesOnce)
{
    const UpdateCase& c = GetParam();
    shape = c.shape;
    record.userUnit = c.unit;
    // Markers that match no expected result by accident in the cases with an unusable unit: if 7,
    // 8 and 9 are still there afterwards, the conversion was skipped.
    record.userDx = 7.0;
    record.userDy = 8.0;
    record.userDist = 9.0;
    // Anchoring leaves the user values alone and sends no refresh, so the markers survive it and
    // the single event expected below belongs to the update.
    record.start(c.origin);

    record.update(c.end, c.commit);

    EXPECT_EQ(record.pixelDx, c.pixelDx);
    EXPECT_EQ(record.pixelDy, c.pixelDy);
    EXPECT_DOUBLE_EQ(record.pixelDist, c.pixelDist);
    EXPECT_DOUBLE_EQ(record.userDx, c.userDx);
    EXPECT_DOUBLE_EQ(record.userDy, c.userDy);
    EXPECT_DOUBLE_EQ(record.userDist, c.userDist);
    EXPECT_EQ(record.origin, c.originAfter);
    EXPECT_EQ(record.polylineBase, 0.0) << "only a committed poly-line vertex moves the base";
    // An assertion that stops the test, because the lines after it index the first event. One
    // refresh is due even when the unit is unusable, as the pixel values have changed.
    ASSERT_EQ(view.events.size(), 1u);
    EXPECT_EQ(view.events[0].kind, ViewEvent::Refresh);
    EXPECT_DOUBLE_EQ(view.events[0].userDist, c.userDist) << "the refresh comes last";
}

// In the first case the deltas 3 and 4 give sqrt(9 + 16) = 5, and the unit 2 turns them into 1.5,
// 2 and 2.5. In the 32767 case the squares add up to 2147352578, just under the 32-bit limit of
// 2147483647. In the last case the true delta is 4294967295: pixelDx stops at 2147483647, but the
// distance keeps the full value, so it must be computed from the delta before it is clamped.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasurementUpdate,
    ::testing::Values(UpdateCase{"ThreeFourFiveInUnitTwo",
                                 ShapeKind::Line,
                                 2.0,
                                 {100, 100},
                                 {103, 104},
                                 false,
                                 3,
                                 4,
                                 5.0,
                                 1.5,
                                 2.0,
                                 2.5,
                                 {100, 100}},
                      UpdateCase{"LeftAndAboveGiveNegativeDeltas",
                                 ShapeKind::Line,
                                 2.0,
                                 {100, 100},
                                 {97, 96},
                                 false,
                                 -3,
                                 -4,
                                 5.0,
                                 -1.5,
                                 -2.0,
                                 2.5,
                                 {100, 100}},
                      UpdateCase{"CommitIgnoredForLine",
                                 ShapeKind::Line,
                                 1.0,
                                 {10, 10},
                                 {13, 14},
                                 true,
                                 3,
                                 4,
                                 5.0,
                                 3.0,
                                 4.0,
                                 5.0,
                                 {10, 10}},
                      UpdateCase{"CommitIgnoredForRect",
                                 ShapeKind::Rect,
                                 1.0,
                                 {10, 10},
                                 {13, 14},
                                 true,
                                 3,
                                 4,
                                 5.0,
                                 3.0,
                                 4.0,
                                 5.0,
                                 {10, 10}},
                      UpdateCase{"CommitIgnoredForCircle",
                                 ShapeKind::Circle,
                                 1.0,
                                 {10, 10},
                                 {13, 14},
                                 true,
                                 3,
                                 4,
                                 5.0,
                                 3.0,
                                 4.0,
                                 5.0,
                                 {10, 10}},
                      UpdateCase{"UnitZeroKeepsUserValues",
                                 ShapeKind::Line,
                                 0.0,
                                 {0, 0},
                                 {6, 8},
                                 false,
                                 6,
                                 8,
                                 10.0,
                                 7.0,
                                 8.0,
                                 9.0,
                                 {0, 0}},
                      UpdateCase{"NegativeUnitKeepsUserValues",
                                 ShapeKind::Line,
                                 -2.0,
                                 {0, 0},
                                 {6, 8},
                                 false,
                                 6,
                                 8,
                                 10.0,
                                 7.0,
                                 8.0,
                                 9.0,
                                 {0, 0}},
                      UpdateCase{"NaNUnitKeepsUserValues",
                                 ShapeKind::Line,
                                 kNaN,
                                 {0, 0},
                                 {6, 8},
                                 false,
                                 6,
                                 8,
                                 10.0,
                                 7.0,
                                 8.0,
                                 9.0,
                                 {0, 0}},
                      UpdateCase{"LargestExactThirtyTwoBitSum",
                                 ShapeKind::Line,
                                 1.0,
                                 {0, 0},
                                 {32767, 32767},
                                 false,
                                 32767,
                                 32767,
                                 std::sqrt(2.0 * 32767.0 * 32767.0),
                                 32767.0,
                                 32767.0,
                                 std::sqrt(2.0 * 32767.0 * 32767.0),
                                 {0, 0}},
                      // 40000^2 + 30000^2 no longer fits 32 bits; the length must not wrap.
                      UpdateCase{"SumBeyondThirtyTwoBits",
                                 ShapeKind::Line,
                                 1.0,
                                 {-20000, 0},
                                 {20000, 30000},
                                 false,
                                 40000,
                                 30000,
                                 50000.0,
                                 40000.0,
                                 30000.0,
                                 50000.0,
                                 {-20000, 0}},
                      UpdateCase{"DeltaBeyondThirtyTwoBitsSaturates",
                                 ShapeKind::Line,
                                 1.0,
                                 {kMin32, 0},
                                 {kMax32, 0},
                                 false,
                                 kMax32,
                                 0,
                                 4294967295.0,
                                 static_cast<double>(kMax32),
                                 0.0,
                                 4294967295.0,
                                 {kMin32, 0}}),
    CaseName());

TEST_F(MeasurementTest, PolyLineAddsCommittedSegmentsToTheLength)
{
    shape = ShapeKind::PolyLine;
    record.userUnit = 1.0;
    record.start({0, 0});

    // Committing (3, 4) adds its length of 5 to the base and makes it the origin of the next
    // segment.
    record.update({3, 4}, true);
    EXPECT_EQ(record.pixelDist, 5.0);
    EXPECT_EQ(record.origin, (Point{3, 4}));
    EXPECT_EQ(record.polylineBase, 5.0);

    // Deltas describe the last segment only; the distance is the whole path.
    record.update({3, 10}, false);
    // From the vertex (3, 4) to (3, 10) the delta is (0, 6), and the base of 5 plus 6 gives 11.
    EXPECT_EQ(record.pixelDx, 0);
    EXPECT_EQ(record.pixelDy, 6);
    EXPECT_EQ(record.pixelDist, 11.0);
    EXPECT_EQ(record.userDist, 11.0);
    // A move without a commit changes neither origin nor base. Otherwise each move of the pointer
    // would add to the length.
    EXPECT_EQ(record.origin, (Point{3, 4}));
    EXPECT_EQ(record.polylineBase, 5.0);

    // Committing the point that was just previewed gives 11 again and not 17, since the preview
    // left nothing behind.
    record.update({3, 10}, true);
    EXPECT_EQ(record.origin, (Point{3, 10}));
    EXPECT_EQ(record.polylineBase, 11.0);
    EXPECT_EQ(view.Count(ViewEvent::Refresh), 3);

    record.start({50, 50});
    EXPECT_EQ(record.polylineBase, 0.0);
    // Still the three refreshes of the three updates: a new start adds none.
    EXPECT_EQ(view.Count(ViewEvent::Refresh), 3);
}

TEST_F(MeasurementTest, ShapeIsReadAtEveryUpdate)
{
    shape = ShapeKind::PolyLine;
    record.userUnit = 1.0;
    record.start({0, 0});
    record.update({3, 4}, true);

    shape = ShapeKind::Line;
    // Only the shape has changed since the commit, so the origin is still (3, 4) and the base
    // still 5. As a line the result is 6 rather than 11, and the commit no longer moves the
    // origin.
    record.update({3, 10}, true);
    EXPECT_EQ(record.pixelDist, 6.0) << "a line ignores the poly-line base";
    EXPECT_EQ(record.origin, (Point{3, 4}));
}

TEST_F(MeasurementTest, ConvertDividesByTheUnitAndRefreshes)
{
    // The distance of 12 is deliberately not the length of (-10, 4), which is about 10.8. A
    // userDist of 12 / 4 = 3 therefore shows that the stored distance is divided and not worked
    // out again from the deltas.
    record.pixelDx = -10;
    record.pixelDy = 4;
    record.pixelDist = 12.0;
    record.userUnit = 4.0;

    record.convert();

    EXPECT_EQ(record.userDx, -2.5);
    EXPECT_EQ(record.userDy, 1.0);
    EXPECT_EQ(record.userDist, 3.0);
    ASSERT_EQ(view.events.size(), 1u);
    EXPECT_EQ(view.events[0].kind, ViewEvent::Refresh);
}

// ---------------------------------------------------------------------------
// Calibration

enum class Calibration { FromDx, FromDy, FromDist, Typed };

// The pixel fields are the input of a calibration; the user values are derived from them and from
// the unit that results.
struct CalibrationCase {
    const char* name;
    Calibration operation;
    int32_t pixelDx;
    int32_t pixelDy;
    double pixelDist;
    double unitBefore;  // for Typed: the value read from the unit field
    // Whether a report is expected. The unit then ends as 1, so that the division that follows has
    // a usable divisor.
    bool rejected;
    double unitAfter;
};

void PrintTo(const CalibrationCase& c, std::ostream* os)
{
    *os << c.name;
}

class MeasurementCalibration : public MeasurementTest,
                               public ::testing::WithParamInterface<CalibrationCase> {
protected:
    // Turns the operation named in a case into the call on the record. None of the calls takes an
    // argument: the first three use a pixel field, while the typed unit is taken from userUnit,
    // where the test has put it beforehand.
    void Run(Calibration operation)
    {
        switch (operation) {
        case Calibration::FromDx:
            record.calibrateFromDx();
            break;
        case Calibration::FromDy:
            record.calibrateFromDy();
            break;
        case Calibration::FromDist:
            record.calibrateFromDist();
            break;
        case Calibration::Typed:
            record.applyTypedUnit();
            break;
        }
    }
};

TEST_P(MeasurementCalibration, SetsTheUnitOrReportsAndFallsBackToOne)
{
    const CalibrationCase& c = GetParam();
    record.pixelDx = c.pixelDx;
    record.pixelDy = c.pixelDy;
    record.pixelDist = c.pixelDist;
    record.userUnit = c.unitBefore;

    Run(c.operation);

    EXPECT_DOUBLE_EQ(record.userUnit, c.unitAfter);
    // The division is done in double, so the most negative delta over 2147483648 gives exactly -1.
    EXPECT_DOUBLE_EQ(record.userDx, c.pixelDx / c.unitAfter);
    EXPECT_DOUBLE_EQ(record.userDy, c.pixelDy / c.unitAfter);
    // In the DistNaN case the unit falls back to 1 and the distance stays NaN, which no equality
    // check would accept.
    if (std::isnan(c.pixelDist)) {
        EXPECT_TRUE(std::isnan(record.userDist));
    } else {
        EXPECT_DOUBLE_EQ(record.userDist, c.pixelDist / c.unitAfter);
    }

    // The position of the refresh among the events: with a report at 0 it is at 1, otherwise it is
    // at 0.
    const size_t refreshAt = c.rejected ? 1 : 0;
    ASSERT_EQ(view.events.size(), refreshAt + 1) << "exactly one refresh, after at most one report";
    if (c.rejected) {
        EXPECT_EQ(view.events[0].kind, ViewEvent::Report);
        // The report comes before the unit falls back to 1.
        if (std::isnan(c.unitBefore)) {
            EXPECT_TRUE(std::isnan(view.events[0].userUnit));
        } else {
            // At the report the owner still finds the unit from before the operation. For DxZero
            // that is the earlier 3, not the refused 0; for TypedNegative it is the typed -3
            // itself.
            EXPECT_EQ(view.events[0].userUnit, c.unitBefore);
        }
    }
    EXPECT_EQ(view.events[refreshAt].kind, ViewEvent::Refresh);
    EXPECT_DOUBLE_EQ(view.events[refreshAt].userUnit, c.unitAfter);
    // Together with the unit check above, this shows that the fallback and the conversion are both
    // done by the time the owner redraws.
    EXPECT_DOUBLE_EQ(view.events[refreshAt].userDx, c.pixelDx / c.unitAfter)
        << "the refresh follows the conversion";
}

// The unit is the magnitude of the chosen value, so a delta of -25 gives 25. For the most negative
// delta the sign must be dropped in double, because its positive counterpart does not fit int32_t.
// Each axis is judged by itself: DyZero is refused although dx is 5. In TypedInch 254 / 2.54 gives
// 100 and -127 / 2.54 gives -50.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasurementCalibration,
    ::testing::Values(
        CalibrationCase{"DxNegative", Calibration::FromDx, -25, 10, 26.92582403567252, 3.0, false,
                        25.0},
        CalibrationCase{"DxPositive", Calibration::FromDx, 40, -30, 50.0, 3.0, false, 40.0},
        CalibrationCase{"DxZero", Calibration::FromDx, 0, 7, 7.0, 3.0, true, 1.0},
        CalibrationCase{"DxMostNegative", Calibration::FromDx, kMin32, 0, 2147483648.0, 3.0, false,
                        2147483648.0},
        CalibrationCase{"DyNegative", Calibration::FromDy, 6, -8, 10.0, 3.0, false, 8.0},
        CalibrationCase{"DyZero", Calibration::FromDy, 5, 0, 5.0, 3.0, true, 1.0},
        CalibrationCase{"Dist", Calibration::FromDist, 3, 4, 5.0, 3.0, false, 5.0},
        CalibrationCase{"DistZero", Calibration::FromDist, 0, 0, 0.0, 3.0, true, 1.0},
        CalibrationCase{"DistNaN", Calibration::FromDist, 0, 0, kNaN, 3.0, true, 1.0},
        CalibrationCase{"TypedZero", Calibration::Typed, 3, 4, 5.0, 0.0, true, 1.0},
        CalibrationCase{"TypedNegative", Calibration::Typed, 3, 4, 5.0, -3.0, true, 1.0},
        CalibrationCase{"TypedNaN", Calibration::Typed, 3, 4, 5.0, kNaN, true, 1.0},
        CalibrationCase{"TypedInch", Calibration::Typed, 254, -127, 300.0, 2.54, false, 2.54}),
    CaseName());

TEST_F(MeasurementTest, CalibrationFromXMakesUserDxOneInMagnitude)
{
    record.pixelDx = -25;
    record.pixelDy = 50;
    record.userUnit = 1.0;
    record.calibrateFromDx();
    EXPECT_EQ(record.userUnit, 25.0);
    // The sign of the delta survives, as -25 / 25 is -1; the other axis is scaled by the same
    // unit, 50 / 25 = 2.
    EXPECT_EQ(record.userDx, -1.0);
    EXPECT_EQ(record.userDy, 2.0);
}

TEST_F(MeasurementTest, CalibrationFromDistUsesTheWholePolyLine)
{
    shape = ShapeKind::PolyLine;
    record.userUnit = 1.0;
    record.start({0, 0});
    record.update({3, 4}, true);
    record.update({3, 10}, false);

    // The stored distance is 5 for the committed segment plus 6 for the open one, so the unit
    // becomes 11 and the whole path measures 1. Using the last segment alone would give 6.
    record.calibrateFromDist();

    EXPECT_EQ(record.userUnit, 11.0);
    EXPECT_EQ(record.userDist, 1.0);
    EXPECT_EQ(view.Count(ViewEvent::Report), 0);
}

}  // namespace
