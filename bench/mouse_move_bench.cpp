// The work of one mouse move over the overlay: the rubber band with its
// measurement update, also over a board of pinned shapes, and the zoom's
// capture copy. None of them may allocate; every benchmark reports the heap
// allocations per iteration as "allocs". Pinning a shape, which a click does,
// is timed beside them.

#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "measure/board.h"
#include "measure/geometry.h"
#include "measure/measurement.h"
#include "measure/shape_kind.h"
#include "measure/shape_tracker.h"
#include "measure/zoom_geometry.h"

namespace {

void BM_RubberBandMove(benchmark::State& state)
{
    const ShapeKind shape = static_cast<ShapeKind>(state.range(0));
    NullCanvas canvas;
    NullView view;
    Measurement measurement(shape, view);
    measurement.userUnit = 2.54;
    ShapeTracker tracker(canvas, measurement);
    tracker.leftDown({400, 300}, shape);

    // Moving back and forth keeps every move a real change of the band.
    const Point points[2] = {{523, 417}, {289, 166}};
    size_t i = 0;
    AllocationCounter allocations(state);
    for (auto _ : state) {
        tracker.mouseMove(points[i], shape);
        i ^= 1;
        benchmark::DoNotOptimize(measurement.pixelDist);
    }
}
BENCHMARK(BM_RubberBandMove)
    ->ArgName("shape")
    ->Arg(static_cast<int>(ShapeKind::Line))
    ->Arg(static_cast<int>(ShapeKind::Rect))
    ->Arg(static_cast<int>(ShapeKind::Circle))
    ->Arg(static_cast<int>(ShapeKind::PolyLine));

// Marks of a fixed size, as a font would give them.
class FixedBoxes final : public MarkBoxes {
public:
    Size boxFor(std::u16string_view text) override
    {
        return Size{static_cast<int32_t>(7 * text.size() + 8), 17};
    }
};

// A board of `count` lines pinned as the overlay pins them (the finishing press
// with Shift), spread over a 3840 x 2160 picture.
void PinLines(Board& board, int64_t count)
{
    NullCanvas canvas;
    NullView view;
    const ShapeKind line = ShapeKind::Line;
    Measurement measurement(line, view);
    ShapeTracker tracker(canvas, measurement);
    FixedBoxes boxes;
    for (int32_t i = 0; i < count; ++i) {
        const Point from{100 + (i % 10) * 360, 100 + (i / 10) * 200};
        const Point to{from.x + 250, from.y + 90};
        tracker.leftDown(from, line);
        tracker.mouseMove(to, line);
        tracker.leftDown(to, line);
        board.pin(*FinishedShape(tracker, measurement), boxes);
    }
}

constexpr Rect kPicture{0, 0, 3840, 2160};

// A move of a rectangle in progress while `pinned` shapes lie on the board: the
// board is drawn into a picture of its own when a shape comes or goes, and a
// move never reaches it. The overlay asks only which picture to paint from.
void BM_RubberBandMoveOverBoard(benchmark::State& state)
{
    Board board(kPicture, 4, u".");
    PinLines(board, state.range(0));
    const ShapeKind shape = ShapeKind::Rect;
    NullCanvas canvas;
    NullView view;
    Measurement measurement(shape, view);
    measurement.userUnit = 2.54;
    ShapeTracker tracker(canvas, measurement);
    tracker.leftDown({400, 300}, shape);

    const Point points[2] = {{523, 417}, {289, 166}};
    size_t i = 0;
    AllocationCounter allocations(state);
    for (auto _ : state) {
        tracker.mouseMove(points[i], shape);
        i ^= 1;
        benchmark::DoNotOptimize(board.empty());
        benchmark::DoNotOptimize(measurement.pixelDist);
    }
}
BENCHMARK(BM_RubberBandMoveOverBoard)->ArgName("pinned")->Arg(0)->Arg(static_cast<int>(kMaxPinned));

// Pinning one more shape onto a board of `pinned`, its marks placed clear of
// all before, and taking it off again.
void BM_PinAndUndo(benchmark::State& state)
{
    Board board(kPicture, 4, u".");
    PinLines(board, state.range(0));
    NullCanvas canvas;
    NullView view;
    const ShapeKind line = ShapeKind::Line;
    Measurement measurement(line, view);
    ShapeTracker tracker(canvas, measurement);
    tracker.leftDown({1000, 1000}, line);
    tracker.leftDown({1200, 1100}, line);
    const PinnedShape shape = *FinishedShape(tracker, measurement);
    FixedBoxes boxes;
    for (auto _ : state) {
        board.pin(shape, boxes);
        board.undo();
    }
}
BENCHMARK(BM_PinAndUndo)->ArgName("pinned")->Arg(0)->Arg(static_cast<int>(kMaxPinned) - 1);

void BM_CaptureCopy(benchmark::State& state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    const Rect client{0, 0, 1920, 1080};
    Point cursor{0, 0};
    AllocationCounter allocations(state);
    for (auto _ : state) {
        // Sweeps the screen edge to edge, clipped and unclipped.
        cursor.x = cursor.x >= 1950 ? -30 : cursor.x + 7;
        cursor.y = cursor.y >= 1110 ? -30 : cursor.y + 3;
        benchmark::DoNotOptimize(ZoomGeometry::captureCopy(cursor, side, side, client));
    }
}
BENCHMARK(BM_CaptureCopy)->ArgName("side")->Arg(51)->Arg(1023);

}  // namespace

BENCHMARK_MAIN();
