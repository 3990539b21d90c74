#pragma once
// What the benchmarks share: a count of the heap allocations (every operator
// new of the program is counted), and a canvas and a view that do nothing.

#include <atomic>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "measure/geometry.h"
#include "measure/measurement.h"
#include "measure/shape_tracker.h"

// Every allocation through operator new since the program started.
int64_t AllocationsSoFar();

// Counts the allocations made while it lives and reports them per iteration
// as "allocs".
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state)
        : m_state(state),
          m_before(AllocationsSoFar())
    {
    }
    ~AllocationCounter()
    {
        m_state.counters["allocs"] = benchmark::Counter(
            static_cast<double>(AllocationsSoFar() - m_before), benchmark::Counter::kAvgIterations);
    }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

private:
    benchmark::State& m_state;
    int64_t m_before;
};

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
