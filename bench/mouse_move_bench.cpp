// The work of one mouse move over the overlay: the rubber band with its
// measurement update, and the zoom's capture copy. Both must not allocate;
// every benchmark reports the heap allocations per iteration as "allocs".

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "measure/geometry.h"
#include "measure/measurement.h"
#include "measure/shape_kind.h"
#include "measure/shape_tracker.h"
#include "measure/zoom_geometry.h"

namespace {

std::atomic<int64_t> g_allocations{0};

// Out of line, so that the compiler does not pair a free() with the
// replaced operator new and warn about a mismatch that is not one.
[[gnu::noinline]] void* CountedAllocate(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

[[gnu::noinline]] void Release(void* p) noexcept
{
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size)
{
    return CountedAllocate(size);
}

void* operator new[](std::size_t size)
{
    return CountedAllocate(size);
}

void operator delete(void* p) noexcept
{
    Release(p);
}

void operator delete[](void* p) noexcept
{
    Release(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}

namespace {

class NullCanvas final : public XorCanvas {
public:
    void xorLine(Point from, Point to) override { benchmark::DoNotOptimize(from.x + to.x); }
    void xorRectangle(const Rect& rect) override { benchmark::DoNotOptimize(rect.left); }
    void xorCircle(Point centre, int32_t r, Point rim) override
    {
        benchmark::DoNotOptimize(centre.x + r + rim.x);
    }
    void invalidate() override {}
    Point clientToScreen(Point client) override { return client; }
};

class NullView final : public MeasurementView {
public:
    void refresh() override {}
    void reportInvalidUnit() override {}
};

// Counts the allocations made while it lives and reports them per iteration.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state)
        : m_state(state),
          m_before(g_allocations.load())
    {
    }
    ~AllocationCounter()
    {
        m_state.counters["allocs"] =
            benchmark::Counter(static_cast<double>(g_allocations.load() - m_before),
                               benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_state;
    int64_t m_before;
};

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
