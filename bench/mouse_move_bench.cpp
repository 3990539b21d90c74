// The work of one mouse move over the overlay: the rubber band with its
// measurement update, and the zoom's capture copy. Both must not allocate;
// every benchmark reports the heap allocations per iteration as "allocs".

#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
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
