// A blend edit at output size: a curve edit of one band among four (its mask and the alpha map of
// 1920 x 1080 recomputed) against a plain copy of the alpha map's bytes. The warp drag step goes
// through the editor page in bench_warppage.
#include <benchmark/benchmark.h>

#include "meshfold/ccalibtool.h"
#include "meshfold/ccoloradjust.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_PlainAlphaCopy(benchmark::State &state)
{
    std::vector<unsigned char> from(size_t(kWidth) * kHeight * 4, 200);
    std::vector<unsigned char> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_CurveEdit(benchmark::State &state)
{
    CColorAdjust blend(kWidth, kHeight, kWidth, kHeight);
    blend.AddLeftRegion();
    blend.AddRightRegion();
    blend.AddTopRegion();
    blend.AddBottonRegion();
    CCalibTool *curve = blend.CalibRegionWhiteCurve();
    int step = 0;
    for (auto _ : state) {
        curve->SetAdjustParams((step++ % 2) ? 0.3 : 0.4);
        benchmark::DoNotOptimize(blend.GetAlphaMap()[0]);
    }
}

BENCHMARK(BM_PlainAlphaCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveEdit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
