#pragma once

#include "ireelboxtesthooks.h"

#include <memory>
#include <mutex>

class CManualTimeSource;
class CNullRenderProvider;

// The engine's test hooks (export ReelboxTestHooks).
class CReelboxTestHooks : public IReelboxTestHooks
{
public:
    static CReelboxTestHooks *instance();

    void SetDebugSink(DebugSink sink, void *context) override;
    void SetTraceSink(TraceSink sink, void *context) override;
    INullRenderControl *UseNullRenderer(int32_t adapterCount) override;
    void UseDefaultRenderer() override;
    void UseManualClock(int64_t startMs) override;
    void UseRealClock() override;
    void AdvanceClock(int64_t ms) override;
    int64_t ManualSleptMs() override;
    void SetFrameStepping(bool on) override;
    bool RunFrames(int32_t count) override;
    bool EngineValue(const char *key, int64_t *value) override;
    int32_t LiveObjectCount() override;
    void SetTopologyProgram(const char *absolutePath) override;
    int32_t SavedTopology() override;
    void ForgetSavedTopology() override;
    bool ReadTargetPixels(IZorvaneRenderTarget *target, uint8_t *buffer, int32_t capacity, int32_t *width,
                          int32_t *height) override;
    bool ReadTargetFrame(IZorvaneRenderTarget *target, uint8_t *buffer, int32_t capacity, int32_t *width,
                         int32_t *height, int64_t *presentedSteadyNs, int64_t *frameNumber) override;
    void SetVolumeMixerCard(const char *card) override;

private:
    std::mutex m_lock;
    // Providers and clocks stay alive for the process: an engine may still hold them
    std::shared_ptr<CNullRenderProvider> m_provider;
    std::shared_ptr<CManualTimeSource> m_clock;
};
