// The edge work of one mouse move on a frozen 3840 x 2160 picture: Ctrl's snap
// and the spacing tool's cross. Neither may allocate; the counter "allocs" of
// mouse_move_bench.cpp counts the heap allocations per iteration.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "measure/edges.h"
#include "measure/geometry.h"
#include "measure/measurement.h"
#include "measure/shape_kind.h"
#include "measure/shape_tracker.h"

namespace {

constexpr int32_t kWidth = 3840;
constexpr int32_t kHeight = 2160;

enum class Scene { Plain, Boxes };

// Plain: one colour, so no search ends early and every cross runs to the
// picture's ends. Boxes: a page of boxes 37 x 23 pixels apart on a light
// background with a faint texture below the tolerance.
const std::vector<uint32_t>& Picture(Scene scene)
{
    static const std::vector<uint32_t> plain(static_cast<size_t>(kWidth) * kHeight, 0xF0F0F0);
    static const std::vector<uint32_t> boxes = [] {
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const bool box = x % 37 < 25 && y % 23 < 15;
                const uint32_t texture = static_cast<uint32_t>((x ^ y) & 7);
                pixels[static_cast<size_t>(y) * kWidth + x] =
                    box ? 0x204080 + texture : 0xF0F0F0 - texture;
            }
        }
        return pixels;
    }();
    return scene == Scene::Plain ? plain : boxes;
}

PixelView ViewOf(Scene scene)
{
    return {Picture(scene).data(), kWidth, kHeight, kWidth};
}

// Pointer positions that sweep the whole picture, its borders included.
Point Sweep(Point p)
{
    return {p.x >= kWidth - 1 ? 0 : p.x + 7, p.y >= kHeight - 1 ? 0 : p.y + 3};
}

void BM_SnapMove(benchmark::State& state)
{
    const Scene scene = static_cast<Scene>(state.range(0));
    const int32_t radius = static_cast<int32_t>(state.range(1));
    const PictureEdges edges(ViewOf(scene), kDefaultEdgeTolerance, radius);
    Point pointer{0, 0};
    AllocationCounter allocations(state);
    for (auto _ : state) {
        pointer = Sweep(pointer);
        benchmark::DoNotOptimize(edges.snap(pointer));
    }
}
BENCHMARK(BM_SnapMove)
    ->ArgNames({"boxes", "radius"})
    ->Args({static_cast<int>(Scene::Plain), kDefaultSnapRadius})
    ->Args({static_cast<int>(Scene::Boxes), kDefaultSnapRadius})
    ->Args({static_cast<int>(Scene::Plain), kMaxSnapRadius})
    ->Args({static_cast<int>(Scene::Boxes), kMaxSnapRadius});

// A whole move of the spacing tool: the cross searched, erased, drawn and
// measured, on the picture itself as the overlay holds it (no copy: the
// vertical arm runs down the picture's column).
void BM_SpacingCrossMove(benchmark::State& state)
{
    const Scene scene = static_cast<Scene>(state.range(0));
    const PictureEdges edges(ViewOf(scene), kDefaultEdgeTolerance, kDefaultSnapRadius);
    const ShapeKind shape = ShapeKind::Spacing;
    NullCanvas canvas;
    NullView view;
    Measurement measurement(shape, view);
    measurement.userUnit = 2.54;
    ShapeTracker tracker(canvas, measurement, edges);
    Point pointer{0, 0};
    AllocationCounter allocations(state);
    for (auto _ : state) {
        pointer = Sweep(pointer);
        tracker.mouseMove(pointer, shape);
        benchmark::DoNotOptimize(measurement.pixelDist);
    }
}
BENCHMARK(BM_SpacingCrossMove)
    ->ArgName("boxes")
    ->Arg(static_cast<int>(Scene::Plain))
    ->Arg(static_cast<int>(Scene::Boxes));

}  // namespace
