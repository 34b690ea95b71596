// Composition of whole frames through the engine: 1, 16 and 64 render items showing 1080p
// pictures on a canvas that four 1080p window targets show a quarter each, composed and
// presented every frame. Runs on the recording null renderer (the cost of the engine's own
// composition) and on the default renderer when one is available (frames per second of the
// whole engine, each frame's drawing finished by a read-back of one window). Reported with the
// status dump's render time of the slowest frame per second.

#include "engine/core/creelboxtesthooks.h"
#include "engine/core/inullrendercontrol.h"
#include "engine/core/ivideoplayercallback.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/ivideoplayerex.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/core/reelbox.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

namespace {

class CompositionHost : public IVideoPlayerCallback
{
public:
    void OnRenderNotify(IZorvaneRenderItem *, int32_t, int64_t, RenderNotifyRecord *) override {}
    void OnPlayStatus(EnginePlayStatus *) override {}
    void OnRequestImage(IZorvaneFile *, void *, CMediaSample *) override {}
    void OnLogMessage(int32_t, const char16_t *) override {}
};

PointRect compositionBox(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}

// The value of one "%-15s = " line of the status dump, or -1
double compositionStatusValue(IVideoPlayerCOM *com, const std::string &key)
{
    BSTR text = nullptr;
    if (com->GetRenderStatus(&text) != S_OK || !text)
        return -1;
    std::string narrow;
    for (const char16_t *c = text; *c; ++c)
        narrow.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
    ReelboxFreeString(text);
    const size_t at = narrow.find(key);
    if (at == std::string::npos)
        return -1;
    const size_t equals = narrow.find('=', at);
    return equals == std::string::npos ? -1 : std::atof(narrow.c_str() + equals + 1);
}

void benchComposition(benchmark::State &state, bool nullRenderer)
{
    const int items = static_cast<int>(state.range(0));
    IReelboxTestHooks *hooks = ReelboxTestHooks();
    hooks->SetDebugSink([](const char16_t *, void *) {}, nullptr);
    if (nullRenderer)
        hooks->UseNullRenderer(1);
    else
        hooks->UseDefaultRenderer();
    // The real clock: the status dump times the composition; with vertical sync on, frames that
    // present are not paced by sleeps
    hooks->UseRealClock();
    hooks->SetFrameStepping(true);
    CompositionHost host;
    IVideoPlayerCOM *com = GetVideoPlayerInstance();
    IVideoPlayerEx *ex = nullptr;
    com->QueryInterface(IID_IVideoPlayerEx, reinterpret_cast<void **>(&ex));
    ex->SetCallback(&host);
    ex->Release();
    if (com->SetAdapter(0) != S_OK) {
        state.SkipWithError(nullRenderer ? "the engine did not start" : "no renderer here");
        hooks->SetFrameStepping(false);
        com->Release();
        hooks->UseRealClock();
        return;
    }
    com->SetPresentOnlyOnChange(0);

    std::vector<IUnknown *> objects;
    auto target = [&](int kind, int32_t width, int32_t height, HWND window) {
        IZorvaneRenderTarget *t = nullptr;
        com->CreateRenderTarget(&t);
        if (kind == 2)
            t->BindCanvas();
        else if (kind == 3)
            t->BindRealTexture();
        else
            t->BindWindow(window);
        t->SetSize(width, height);
        objects.push_back(t);
        return t;
    };
    auto item = [&](IZorvaneRenderObject *source, const PointRect &from, IZorvaneRenderObject *destination,
                    const PointRect &to) {
        IZorvaneRenderItem *i = nullptr;
        com->CreateRenderItem(&i);
        i->SetMedia(source, &from, destination, &to);
        objects.push_back(i);
    };
    // A 3840 x 2160 canvas, a quarter on each of four 1080p windows
    IZorvaneRenderTarget *canvas = target(2, 3840, 2160, 0);
    IZorvaneRenderTarget *lastWindow = nullptr;
    for (int w = 0; w < 4; ++w) {
        IZorvaneRenderTarget *window = target(4, 1920, 1080, 0x1100001 + w);
        lastWindow = window;
        item(canvas, compositionBox((w % 2) * 1920, (w / 2) * 1080, 1920, 1080), window, compositionBox(0, 0, 1920, 1080));
    }
    // Pictures: 1080p textures, each cleared to its own colour every frame, laid out in a grid
    const int columns = items <= 1 ? 1 : items <= 16 ? 4 : 8;
    const double cellWidth = 3840.0 / columns;
    const double cellHeight = 2160.0 / columns;
    for (int i = 0; i < items; ++i) {
        IZorvaneRenderTarget *picture = target(3, 1920, 1080, 0);
        picture->SetBackColor(0xFF000000u | static_cast<uint32_t>(i * 0x10305u));
        item(picture, compositionBox(0, 0, 1920, 1080), canvas,
             compositionBox((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth, cellHeight));
    }
    hooks->RunFrames(3);

    // A real renderer queues its work: every frame starts by reading back the last window of the
    // frame before, so that each frame's drawing is really done (and its read-back counted)
    std::vector<uint8_t> pixels(1920 * 1080 * 4);
    for (auto _ : state) {
        if (nullRenderer) {
            hooks->RunFrames(1);
            continue;
        }
        int32_t w = 0;
        int32_t h = 0;
        auto read = std::async(std::launch::async, [&] {
            return hooks->ReadTargetPixels(lastWindow, pixels.data(), static_cast<int32_t>(pixels.size()), &w, &h);
        });
        while (read.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            hooks->RunFrames(1);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["items"] = items;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The slowest frame's composition of the last second, from the status dump (ms): asked
    // for, then filled in by the next frame
    compositionStatusValue(com, "RRenderTime/s");
    hooks->RunFrames(1);
    state.counters["RRenderTime_ms"] = compositionStatusValue(com, "RRenderTime/s");
    state.counters["draws"] = compositionStatusValue(com, "DrawTextureNum/s");

    for (IUnknown *object : objects)
        object->Release();
    hooks->SetFrameStepping(false);
    com->Close();
    com->Release();
    hooks->UseRealClock();
    hooks->UseDefaultRenderer();
}

void benchCompositionNull(benchmark::State &state)
{
    benchComposition(state, true);
}

void benchCompositionRenderer(benchmark::State &state)
{
    benchComposition(state, false);
}

} // namespace

BENCHMARK(benchCompositionNull)->Arg(0)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.5);
BENCHMARK(benchCompositionRenderer)
    ->Arg(0)
    ->Arg(1)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.5);

BENCHMARK_MAIN();
