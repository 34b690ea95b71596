// Audio-video sync over a long run: the flash-and-beep clip (a white frame and a 1 kHz burst at
// every whole second, 10 s, looped) plays through the engine in real time on the default renderer
// and on the engine's mixer with SDL's disk driver; each flash is timed on the picture read back
// every frame and on the sound the device wrote (method in tests/engine/playback/avsyncmeter.h).
// Reported: mean and largest |offset| (ms, positive = sound late), drift (ms per minute, slope of
// the offset over time), flashes matched; the same without flashes that came shortly after the
// engine was held up (a frame over three periods late) or whose beep the meter's poll of the
// device file saw only after it was itself held up over 2 ms. Duration: AVSYNC_SECONDS (default 600);
// engine frame rate: AVSYNC_FPS (default 100, 0 keeps the engine's own); AVSYNC_LIST=1 lists
// every flash.

#include "avsyncmeter.h"
#include "engine/core/ireelboxtesthooks.h"
#include "engine/core/ivideoplayercallback.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/ivideoplayerex.h"
#include "engine/core/reelbox.h"
#include "soundtestkit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class AvSyncBenchHost : public IVideoPlayerCallback
{
public:
    void OnRenderNotify(IZorvaneRenderItem *, int32_t, int64_t, RenderNotifyRecord *) override {}
    void OnPlayStatus(EnginePlayStatus *) override {}
    void OnRequestImage(IZorvaneFile *, void *, CMediaSample *) override {}
    void OnLogMessage(int32_t, const char16_t *) override {}
};

double avsyncBenchEnv(const char *name, double fallback)
{
    const char *value = std::getenv(name);
    return value && *value ? std::atof(value) : fallback;
}

void benchAvSync(benchmark::State &state)
{
    const double seconds = avsyncBenchEnv("AVSYNC_SECONDS", 600);
    const auto fps = static_cast<float>(avsyncBenchEnv("AVSYNC_FPS", 100));
    char folderTemplate[] = "/tmp/bench_avsync-XXXXXX";
    const char *folder = mkdtemp(folderTemplate);
    if (!folder) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string clip = avsyncmeter::makeClip(folder, 10);
    const std::string deviceFile = std::string(folder) + "/device.raw";
    if (clip.empty()) {
        state.SkipWithError("the ffmpeg program did not make the clip");
        return;
    }
    // The device driver is chosen before the engine's mixer exists; one buffer per write, in real time
    auto disk = std::make_unique<soundtestkit::DiskAudio>(deviceFile, 2048 * 1000 / avsyncmeter::kSoundRate);
    IReelboxTestHooks *hooks = ReelboxTestHooks();
    hooks->SetDebugSink([](const char16_t *, void *) {}, nullptr);
    hooks->UseDefaultRenderer();
    hooks->UseRealClock();
    hooks->SetFrameStepping(false);
    AvSyncBenchHost host;
    IVideoPlayerCOM *com = GetVideoPlayerInstance();
    IVideoPlayerEx *ex = nullptr;
    com->QueryInterface(IID_IVideoPlayerEx, reinterpret_cast<void **>(&ex));
    ex->SetCallback(&host);
    ex->Release();
    HRESULT started = E_FAIL;
    for (int attempt = 0; attempt < 10 && started != S_OK; ++attempt)
        started = com->SetAdapter(0);
    if (started != S_OK) {
        state.SkipWithError("no renderer here");
        com->Release();
        return;
    }
    com->SetPresentOnlyOnChange(0);
    avsyncmeter::Result result;
    for (auto _ : state)
        result = avsyncmeter::run(com, hooks, clip, deviceFile, seconds, fps);
    com->Close();
    com->Release();
    disk.reset();
    std::remove(deviceFile.c_str());
    std::remove(clip.c_str());
    rmdir(folder);
    if (!result.error.empty()) {
        state.SkipWithError(result.error.c_str());
        return;
    }
    // AVSYNC_LIST=1: every flash on stderr (time of the flash in s, offset in ms)
    if (avsyncBenchEnv("AVSYNC_LIST", 0) != 0)
        for (const avsyncmeter::Flash &f : result.flashes)
            std::fprintf(stderr, "flash %.3f s offset %.2f ms%s%s\n", f.pictureS, f.offsetMs,
                         f.afterStall ? " (engine held up before)" : "",
                         f.soundUnsure ? (" (the meter's poll of the device file was held up " +
                                          std::to_string(f.soundGapMs) + " ms: the sound came up to that much earlier)")
                                             .c_str()
                                       : "");
    state.counters["mean_ms"] = result.meanMs;
    state.counters["max_abs_ms"] = result.maxAbsMs;
    state.counters["drift_ms_per_min"] = result.driftMsPerMin;
    state.counters["flashes"] = static_cast<double>(result.flashes.size());
    state.counters["picture_flashes"] = result.pictureFlashes;
    state.counters["unsure_flashes"] = result.unsureFlashes;
    // The same figures without the flashes that came shortly after the engine was held up, or
    // whose beep the meter saw only after its own poll was held up
    avsyncmeter::Result steady;
    int afterHoldUp = 0;
    int soundUnsure = 0;
    for (const avsyncmeter::Flash &f : result.flashes) {
        afterHoldUp += f.afterStall ? 1 : 0;
        soundUnsure += f.soundUnsure ? 1 : 0;
        if (!f.afterStall && !f.soundUnsure)
            steady.flashes.push_back(f);
    }
    avsyncmeter::summarise(steady);
    state.counters["flashes_after_holdup"] = afterHoldUp;
    state.counters["flashes_sound_unsure"] = soundUnsure;
    state.counters["steady_max_abs_ms"] = steady.maxAbsMs;
    state.counters["steady_drift_ms_per_min"] = steady.driftMsPerMin;
    state.counters["beeps"] = result.soundBeeps;
    state.counters["frames"] = result.framesRead;
    state.counters["engine_fps"] = result.engineFps;
    state.counters["longest_frame_ms"] = result.longestFrameMs;
    state.counters["median_frame_ms"] = result.medianFrameMs;
    state.counters["frames_over_2ms_late"] = result.lateFrames;
    state.counters["device_bytes_per_s"] = result.deviceRate;
    state.counters["meter_realtime"] = result.meterRealtime ? 1 : 0;
}

BENCHMARK(benchAvSync)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
