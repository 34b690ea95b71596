// Warp and blend edits at output size: a curve edit of one band among four (its mask and the
// alpha map of 1920 x 1080 recomputed) against a plain copy of the alpha map's bytes, and a warp
// drag step with its map handed to four output rects (four copies of the 129 x 129 map, as the
// engine takes them) against the four copies alone.
#include <benchmark/benchmark.h>

#include "ccalibtool.h"
#include "ccoloradjust.h"
#include "cimagelinearwarp.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr size_t kMapBytes = size_t(129) * 129 * 8;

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

void BM_PlainMapCopies(benchmark::State &state)
{
    std::vector<unsigned char> from(kMapBytes, 1);
    std::vector<unsigned char> to(kMapBytes * 4);
    for (auto _ : state) {
        for (int rect = 0; rect < 4; ++rect)
            std::memcpy(to.data() + size_t(rect) * kMapBytes, from.data(), kMapBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_WarpStepFourRects(benchmark::State &state)
{
    CImageLinearWarp warp(1280, 720, 1.77f);
    int x = 0, y = 0, w = 0, h = 0;
    warp.GetCurrentRange(&x, &y, &w, &h);
    warp.MouseLButtonDown(x, y);
    if (!warp.IsPointSelect()) {
        state.SkipWithError("the press caught no point");
        return;
    }
    std::vector<unsigned char> to(kMapBytes * 4);
    int step = 0;
    for (auto _ : state) {
        const int offset = (step++ % 2) ? 6 : -6;
        warp.MouseLButtonMove(x + offset, y - offset);
        const auto *map = reinterpret_cast<const unsigned char *>(warp.GetWarpMap());
        for (int rect = 0; rect < 4; ++rect)
            std::memcpy(to.data() + size_t(rect) * kMapBytes, map, kMapBytes);
        benchmark::DoNotOptimize(to.data());
    }
    warp.MouseLButtonUp(x, y);
}

BENCHMARK(BM_PlainAlphaCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMapCopies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WarpStepFourRects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
