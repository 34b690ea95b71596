// Frame cycle overhead of the engine with the null renderer: time per frame for an empty scene
// and for scenes of render items from a canvas to a window, each notified to the host every
// frame. One frame is stepped per iteration, including the hand-over to the render thread.

#include "engine/core/creelboxtesthooks.h"
#include "engine/core/inullrendercontrol.h"
#include "engine/core/ivideoplayercallback.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/ivideoplayerex.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/core/reelbox.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class BenchHost : public IVideoPlayerCallback
{
public:
    void OnRenderNotify(IZorvaneRenderItem *, int32_t, int64_t, RenderNotifyRecord *record) override
    {
        benchmark::DoNotOptimize(record->videoProperty.alpha);
    }
    void OnPlayStatus(EnginePlayStatus *) override {}
    void OnRequestImage(IZorvaneFile *, void *, CMediaSample *) override {}
    void OnLogMessage(int32_t, const char16_t *) override {}
};

void benchFrameCycle(benchmark::State &state)
{
    const int items = static_cast<int>(state.range(0));
    IReelboxTestHooks *hooks = ReelboxTestHooks();
    hooks->SetDebugSink([](const char16_t *, void *) {}, nullptr);
    hooks->UseNullRenderer(1);
    hooks->UseManualClock(1700000000000LL);
    hooks->SetFrameStepping(true);
    BenchHost host;
    IVideoPlayerCOM *com = GetVideoPlayerInstance();
    IVideoPlayerEx *ex = nullptr;
    com->QueryInterface(IID_IVideoPlayerEx, reinterpret_cast<void **>(&ex));
    ex->SetCallback(&host);
    ex->Release();
    if (com->SetAdapter(0) != S_OK) {
        state.SkipWithError("the engine did not start");
        com->Release();
        return;
    }
    com->SetPresentOnlyOnChange(0);

    IZorvaneRenderTarget *canvas = nullptr;
    IZorvaneRenderTarget *window = nullptr;
    com->CreateRenderTarget(&canvas);
    com->CreateRenderTarget(&window);
    canvas->BindCanvas();
    canvas->SetSize(1920, 1080);
    window->BindWindow(0x1000001);
    std::vector<IZorvaneRenderItem *> created;
    for (int i = 0; i < items; ++i) {
        IZorvaneRenderItem *item = nullptr;
        com->CreateRenderItem(&item);
        const double x = (i % 8) * 240.0;
        const double y = (i / 8) * 135.0;
        const PointRect rect{{{x, y}, {x + 240, y}, {x, y + 135}, {x + 240, y + 135}}};
        item->SetMedia(canvas, &rect, window, &rect);
        created.push_back(item);
    }
    hooks->RunFrames(2);

    for (auto _ : state) {
        // Vertical sync paces a real display; here the manual clock stands still
        hooks->RunFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["items"] = items;

    for (IZorvaneRenderItem *item : created)
        item->Release();
    canvas->Release();
    window->Release();
    hooks->SetFrameStepping(false);
    com->Close();
    com->Release();
    hooks->UseRealClock();
    hooks->UseDefaultRenderer();
}

} // namespace

BENCHMARK(benchFrameCycle)->Arg(0)->Arg(64)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
