// The warp library: one drag step (a mouse move with the button held) of every kind, and the
// construction of the kinds with weight tables, each against ChangeRange of an identity warp of the
// same window in the same run; and the resident size of a complex warp at R = C = 1.
#include <benchmark/benchmark.h>

#include "benchratios.h"
#include "meshfold/cimagebarrelwarp.h"
#include "meshfold/cimagecomplexwarp.h"
#include "meshfold/cimagelinearwarp.h"
#include "meshfold/cimagenonewarp.h"
#include "meshfold/cimageprojectionwarp.h"
#include "meshfold/cwarpimpl.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kAspect = 1.77f;

// Window position of dense node (i, j) of a warp's current grid.
cv::Point windowOf(const CWarpHandle &warp, int i, int j)
{
    const auto &impl = warp.implementation();
    const cv::Point2d p = impl.toWindow().map(impl.warpedGrid()[size_t(i) * 129 + j]);
    return {int(std::lround(p.x)), int(std::lround(p.y))};
}

// Presses on the node and moves back and forth by a few pixels, one move per iteration.
void dragSteps(benchmark::State &state, CWarpHandle &warp, int i, int j)
{
    const cv::Point at = windowOf(warp, i, j);
    warp.MouseLButtonDown(at.x, at.y);
    if (!warp.IsPointSelect()) {
        state.SkipWithError("the press caught no point");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const int offset = (step++ % 2) ? 6 : -6;
        warp.MouseLButtonMove(at.x + offset, at.y - offset);
        benchmark::DoNotOptimize(warp.GetWarpMap()[0]);
    }
    warp.MouseLButtonUp(at.x, at.y);
}

void BM_IdentityChangeRange(benchmark::State &state)
{
    CImageNoneWarp warp(kWidth, kHeight, kAspect);
    int step = 0;
    for (auto _ : state) {
        warp.ChangeRange(kWidth - (step++ % 2), kHeight);
        benchmark::DoNotOptimize(warp.GetWarpMap()[0]);
    }
}

void BM_LinearDrag(benchmark::State &state)
{
    CImageLinearWarp warp(kWidth, kHeight, kAspect);
    if (state.range(0) > 4)
        for (int level = 0; level < 5; ++level) {
            warp.AddHorizontalPoints();
            warp.AddVerticalPoints();
        }
    state.counters["points"] = double(state.range(0));
    if (state.range(0) > 4)
        dragSteps(state, warp, 64, 64); // an inner point
    else
        dragSteps(state, warp, 0, 128); // a corner
}

void BM_ProjectionDrag(benchmark::State &state)
{
    CImageProjectionWarp warp(kWidth, kHeight, kAspect);
    dragSteps(state, warp, 0, 128);
}

void BM_ComplexDrag(benchmark::State &state)
{
    CImageComplexWarp warp(kWidth, kHeight, kAspect);
    for (int n = 1; n < state.range(0); n *= 2) {
        warp.AddHorizontalPoints();
        warp.AddVerticalPoints();
    }
    dragSteps(state, warp, state.range(0) > 1 ? 64 : 0, state.range(0) > 1 ? 64 : 0);
}

void BM_BarrelDrag(benchmark::State &state)
{
    CImageBarrelWarp warp(kWidth, kHeight, kAspect);
    dragSteps(state, warp, 0, 21); // handle 4
}

// Construction with no other object of the window alive: the weight tables are built each time
void BM_BarrelConstruction(benchmark::State &state)
{
    for (auto _ : state) {
        CImageBarrelWarp warp(kWidth, kHeight, kAspect);
        benchmark::DoNotOptimize(warp.GetWarpMap()[0]);
    }
}

void BM_ComplexConstruction(benchmark::State &state)
{
    for (auto _ : state) {
        CImageComplexWarp warp(kWidth, kHeight, kAspect);
        benchmark::DoNotOptimize(warp.GetWarpMap()[0]);
    }
}

BENCHMARK(BM_IdentityChangeRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearDrag)->Arg(4)->Arg(1089)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectionDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComplexDrag)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarrelDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarrelConstruction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComplexConstruction)->Unit(benchmark::kMillisecond);

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    statm >> total >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.times["BM_IdentityChangeRange"];
    for (const char *name : {"BM_LinearDrag/4", "BM_LinearDrag/1089", "BM_ProjectionDrag", "BM_ComplexDrag/1",
                             "BM_ComplexDrag/32", "BM_BarrelDrag", "BM_BarrelConstruction", "BM_ComplexConstruction"})
        if (base > 0 && reporter.times.count(name))
            std::printf("%s: %.2fx ChangeRange of an identity warp\n", name, reporter.times[name] / base);
    const double before = residentMiB();
    {
        CImageComplexWarp warp(kWidth, kHeight, kAspect);
        std::printf("resident size of a complex warp at R = C = 1: %.1f MiB\n", residentMiB() - before);
    }
    benchmark::Shutdown();
    return 0;
}
