#pragma once

#include <cstdint>

class INullRenderControl;
class IZorvaneRenderTarget;

// Hooks for the engine's tests and benchmarks: a controllable clock, frame stepping, the
// recording renderer and a view of the engine's figures. Reached through the export
// ReelboxTestHooks; nothing in production calls them.
class IReelboxTestHooks
{
public:
    using DebugSink = void (*)(const char16_t *line, void *context);
    using TraceSink = void (*)(const char *name, const char *arguments, const void *object, void *context);

    // Debug output of the engine log (each line ends with a line feed); null restores stderr.
    virtual void SetDebugSink(DebugSink sink, void *context) = 0;
    // Every call record opened by a public engine method; null switches it off.
    virtual void SetTraceSink(TraceSink sink, void *context) = 0;
    // Puts a recording null renderer with adapterCount adapters in front of the real one, for
    // engines started afterwards; answers its control (valid until the next call).
    virtual INullRenderControl *UseNullRenderer(int32_t adapterCount) = 0;
    virtual void UseDefaultRenderer() = 0;
    // The engine clock and every engine wait on a manual clock starting at startMs: it moves
    // only by AdvanceClock and by the engine's sleeps, which return at once.
    virtual void UseManualClock(int64_t startMs) = 0;
    virtual void UseRealClock() = 0;
    virtual void AdvanceClock(int64_t ms) = 0;
    // Time slept on the manual clock so far.
    virtual int64_t ManualSleptMs() = 0;
    // With stepping on, the render thread runs frames only through RunFrames (also for engines
    // created afterwards).
    virtual void SetFrameStepping(bool on) = 0;
    // Runs exactly count frames on the render thread and waits for them.
    virtual bool RunFrames(int32_t count) = 0;
    // Figures of the frame cycle ("framePeriod", "correctFps100", "framesPresented", ...).
    virtual bool EngineValue(const char *key, int64_t *value) = 0;
    // Live engine objects (reference-counted scene and media objects).
    virtual int32_t LiveObjectCount() = 0;
    // The xrandr program used by ExtendMonitor (absolute path); empty restores the search.
    virtual void SetTopologyProgram(const char *absolutePath) = 0;
    virtual int32_t SavedTopology() = 0;
    virtual void ForgetSavedTopology() = 0;
    // The picture of a render target as the last frame left it: 32-bit BGRA rows, top first,
    // into buffer (capacity bytes). Served by the render thread at the start of its next frame
    // (run frames meanwhile when stepping); false when the target has no surface or the buffer
    // is too small.
    virtual bool ReadTargetPixels(IZorvaneRenderTarget *target, uint8_t *buffer, int32_t capacity, int32_t *width,
                                  int32_t *height) = 0;
    // As ReadTargetPixels, also giving when the frame that left the picture finished presenting
    // (std::chrono::steady_clock, ns) and that frame's number (frames run by the engine before it).
    virtual bool ReadTargetFrame(IZorvaneRenderTarget *target, uint8_t *buffer, int32_t capacity, int32_t *width,
                                 int32_t *height, int64_t *presentedSteadyNs, int64_t *frameNumber) = 0;
    // The sound mixer card the facade's master volume opens ("default" until set).
    virtual void SetVolumeMixerCard(const char *card) = 0;

protected:
    ~IReelboxTestHooks() = default;
};
