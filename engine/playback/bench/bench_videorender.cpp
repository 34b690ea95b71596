// N 1080p H.264 files decoded and rendered at once by their per-file video renderers, each drawn
// into its tile of one 1920 x 1080 output window and presented as the engine presents its window
// outputs (no read-back: no consumer reads the window's pixels), with the media clocks following
// real time. On an X server (DISPLAY set) the window is a real one; without one the renderer is
// headless and its display target is presented without a surface. Reported: render ticks per
// second sustained, pictures shown per second per file, and the frames each renderer skipped as
// late. Second argument: -1 the engine's default (a software renderer converts on the CPU), 0 a
// shader pass (a GPU's path), 1 libswscale while uploading.
#include "benchprocess.h"
#include "engine/render/cegldevice.h"
#include "engine/core/cengineflags.h"
#include "engine/render/cglrender.h"
#include "engine/playback/cqueue.h"
#include "engine/core/crenderitem.h"
#include "engine/playback/cvideorender.h"
#include "engine/playback/ffplayer.h"
#include "engine/render/itemdrawparams.h"
#include "engine/core/scenegeometry.h"
#include "engine/core/threadpriority.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>

extern char **environ;

namespace {

constexpr int videoRenderBenchFrames = 250;


// A 1080p H.264 clip of 250 frames at 30 fps, made once in the build folder.
std::string videoRenderBenchClip()
{
    const std::string dir = BENCH_MEDIA_DIR;
    mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/bench_videorender_1080p30_h264.mkv";
    struct stat info{};
    if (stat(path.c_str(), &info) == 0)
        return path;
    const std::string part = path + "." + std::to_string(getpid()) + ".part.mkv";
    const std::vector<std::string> args = {"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                           "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-frames:v",
                                           std::to_string(videoRenderBenchFrames), "-c:v", "libx264", "-preset",
                                           "veryfast", "-pix_fmt", "yuv420p", part};
    if (benchprocess::run(args) != 0 || std::rename(part.c_str(), path.c_str()) != 0)
        return std::string();
    return path;
}

// The output window of the run: a mapped 1920 x 1080 window of the X server, or none without one.
struct VideoRenderBenchWindow
{
    Display *display = nullptr;
    Window window = 0;
};

VideoRenderBenchWindow &videoRenderBenchWindow()
{
    static VideoRenderBenchWindow made = [] {
        VideoRenderBenchWindow w;
        const char *name = std::getenv("DISPLAY");
        if (!name || !*name)
            return w;
        w.display = XOpenDisplay(name);
        if (!w.display)
            return w;
        const int screen = DefaultScreen(w.display);
        w.window = XCreateSimpleWindow(w.display, RootWindow(w.display, screen), 0, 0, 1920, 1080, 0, 0,
                                       BlackPixel(w.display, screen));
        XSelectInput(w.display, w.window, StructureNotifyMask);
        XMapWindow(w.display, w.window);
        XEvent event;
        do
            XNextEvent(w.display, &event);
        while (event.type != MapNotify);
        return w;
    }();
    return made;
}

CGLRender *videoRenderBenchRenderer()
{
    static CGLRender *render = [] {
        // This loop is the engine's render thread: its priority, taken before the renderer makes
        // its own threads, and its session's share
        ThreadPriority::useRenderPriority();
        ThreadPriority::raiseSession();
        CEglDevice::setForceHeadless(videoRenderBenchWindow().window == 0);
        auto *r = new CGLRender;
        if (r->Initialize(0, 0, 0) != 0) {
            delete r;
            return static_cast<CGLRender *>(nullptr);
        }
        r->SetVerticalSync(false);
        return r;
    }();
    return render;
}

struct VideoRenderBenchFile
{
    FFPlayer *player = nullptr;
    CRenderItem *item = nullptr;
    std::unique_ptr<CVideoRender> renderer;
    PointRect tile{};
};

// One engine frame: every file prepares its picture for the clock time and is drawn into its
// tile, and the frame is finished as a presented one would be. True when every file has ended.
bool drawFiles(CGLRender *render, int64_t chain, std::vector<VideoRenderBenchFile> &files, int64_t now,
               int64_t *shown = nullptr)
{
    render->SetRenderTarget(RTK_SWAP_CHAIN, chain);
    render->ClearTarget(0xFF000000u);
    bool allEnded = true;
    for (VideoRenderBenchFile &f : files) {
        bool fresh = false;
        f.renderer->PrepareFrame(now, now, PLAY_PROPERTY{}, 0, f.item, nullptr, false, &fresh, now, 16);
        if (shown)
            *shown += fresh ? 1 : 0;
        ItemDrawParams params;
        render->SetViewTransform(SceneGeometry::CameraForRect(SceneGeometry::BoxRect(0, 0, 1920, 1080)));
        f.renderer->Draw(now, &params, PointRect{}, f.tile, PLAY_PROPERTY{}, true, false, 0, f.item, 0);
        allEnded = allEnded && f.renderer->IsFinished();
    }
    render->Present(chain);
    return allEnded;
}

void BM_VideoRenderFiles(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const auto conversion = static_cast<int32_t>(state.range(1));
    const std::string clip = videoRenderBenchClip();
    CGLRender *render = videoRenderBenchRenderer();
    if (clip.empty() || !render) {
        state.SkipWithError(clip.empty() ? "the clip could not be made" : "no renderer");
        return;
    }
    render->setCpuColourConversion(conversion);
    std::shared_ptr<IVideoRender> shared(render, [](IVideoRender *) {});
    const std::u16string url(clip.begin(), clip.end());
    CEngineFlags::dropFrame = true;
    int64_t target = 0;
    if (!render->CreateSwapChain(videoRenderBenchWindow().window, &target, 1920, 1080)) {
        state.SkipWithError("no output window");
        return;
    }
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;

    int64_t ticks = 0;
    int64_t shown = 0;
    int64_t dropped = 0;
    double seconds = 0;
    for (auto _ : state) {
        std::vector<VideoRenderBenchFile> files(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            VideoRenderBenchFile &f = files[static_cast<size_t>(i)];
            f.player = new FFPlayer;
            f.player->SetHardwareDecoding(0);
            if (!f.player->Open(url.c_str())) {
                state.SkipWithError("the clip did not open");
                return;
            }
            f.player->EnableStream(true, false);
            f.item = new CRenderItem(shared);
            f.renderer = std::make_unique<CVideoRender>();
            f.renderer->SetRenderer(shared);
            f.renderer->SetSourceType(2);
            f.renderer->SetDecodeQueue(f.player->GetVideoQueue());
            f.renderer->SetRenderItem(f.item);
            f.renderer->Open(1920, 1080, 0);
            // As the engine does on a file's first step: paused, the first picture held
            f.renderer->Pause();
            const double w = 1920.0 / columns;
            const double h = 1080.0 / rows;
            f.tile = SceneGeometry::BoxRect((i % columns) * w, (i / columns) * h, w, h);
            f.player->Play();
        }
        // As the engine loads ahead of the start time, each opened file is drawn (showing its
        // first picture) until its pictures are uploaded; the clock starts once every file has
        // them
        const auto loading = std::chrono::steady_clock::now();
        bool ready = false;
        while (!ready && std::chrono::steady_clock::now() - loading < std::chrono::seconds(10)) {
            drawFiles(render, target, files, 0);
            ready = true;
            for (VideoRenderBenchFile &f : files)
                ready = ready && f.renderer->RenderQueueSnapshot().size() >= 2;
            if (!ready)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!ready)
            state.SkipWithError("the files did not load within 10 s");
        for (VideoRenderBenchFile &f : files)
            f.renderer->Play();
        const auto start = std::chrono::steady_clock::now();
        int64_t runTicks = 0;
        // Files that did not load are closed without a run
        bool allEnded = !ready;
        while (!allEnded) {
            const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count();
            int64_t fresh = 0;
            allEnded = drawFiles(render, target, files, now, &fresh);
            shown += fresh;
            ++runTicks;
            if (now > 60000)
                break;
        }
        if (ready) {
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ticks += runTicks;
        }
        for (VideoRenderBenchFile &f : files) {
            dropped += f.renderer->GetDropCount();
            f.renderer->Close();
            f.item->ReleaseEffectResources();
            f.item->Release();
            f.player->Close();
            f.player->Release();
        }
    }
    render->ReleaseWindowResources(target);
    render->setCpuColourConversion(-1);
    if (seconds <= 0)
        return;
    const double rate = static_cast<double>(shown) / seconds / static_cast<double>(count) / 30.0;
    std::printf("%d files, conversion %d: dropped %lld of %lld pictures, shown per second per file / clip rate %.3f\n",
                count, conversion, static_cast<long long>(dropped),
                static_cast<long long>(count) * videoRenderBenchFrames * state.iterations(), rate);
    std::fflush(stdout);
    state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(ticks) / seconds);
    state.counters["pictures_per_s_per_file"] =
        benchmark::Counter(static_cast<double>(shown) / seconds / static_cast<double>(count));
    state.counters["dropped_frames"] = benchmark::Counter(static_cast<double>(dropped));
}

} // namespace

BENCHMARK(BM_VideoRenderFiles)
    ->ArgsProduct({{1, 4, 8, 16}, {-1, 0, 1}})
    ->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
