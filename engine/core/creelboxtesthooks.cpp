#include "creelboxtesthooks.h"

#include "engine/playback/caudiovolume.h"
#include "cbaseobject.h"
#include "ccallrecord.h"
#include "cdisplaytopology.h"
#include "cengineclock.h"
#include "cenginelog.h"
#include "cmanualtimesource.h"
#include "cnullrender.h"
#include "cnullrenderprovider.h"
#include "cprogramlistrender.h"
#include "crenderfactory.h"
#include "cvideoplayercom.h"

#include <vector>

namespace {
// Replaced providers and clocks are kept: a running engine or thread may still use them
std::vector<std::shared_ptr<void>> &testHooksGraveyard()
{
    static std::vector<std::shared_ptr<void>> kept;
    return kept;
}
} // namespace

CReelboxTestHooks *CReelboxTestHooks::instance()
{
    static CReelboxTestHooks hooks;
    return &hooks;
}

void CReelboxTestHooks::SetDebugSink(DebugSink sink, void *context)
{
    CEngineLog::setDebugSink(sink, context);
}

void CReelboxTestHooks::SetTraceSink(TraceSink sink, void *context)
{
    CCallRecord::setTraceSink(sink, context);
}

INullRenderControl *CReelboxTestHooks::UseNullRenderer(int32_t adapterCount)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_provider)
        testHooksGraveyard().push_back(m_provider);
    m_provider = std::make_shared<CNullRenderProvider>(adapterCount);
    CRenderFactory::setOverrideProvider(m_provider.get());
    return m_provider->render();
}

void CReelboxTestHooks::UseDefaultRenderer()
{
    CRenderFactory::setOverrideProvider(nullptr);
}

void CReelboxTestHooks::UseManualClock(int64_t startMs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_clock)
        testHooksGraveyard().push_back(m_clock);
    m_clock = std::make_shared<CManualTimeSource>(startMs);
    CEngineClock::setTimeSource(m_clock.get());
    // A manual clock starts again at its own time: the log's repeat windows of the clock before
    // would hold back the new clock's first messages
    CEngineLog::forgetRepeats();
}

void CReelboxTestHooks::UseRealClock()
{
    CEngineClock::setTimeSource(nullptr);
    CEngineLog::forgetRepeats();
}

void CReelboxTestHooks::AdvanceClock(int64_t ms)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_clock)
        m_clock->advance(ms);
}

int64_t CReelboxTestHooks::ManualSleptMs()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_clock ? m_clock->sleptMs() : 0;
}

void CReelboxTestHooks::SetFrameStepping(bool on)
{
    CProgramListRender::setDefaultManualStepping(on);
    if (CVideoPlayerCOM *facade = CVideoPlayerCOM::existing())
        facade->engine()->setManualStepping(on);
}

bool CReelboxTestHooks::RunFrames(int32_t count)
{
    CVideoPlayerCOM *facade = CVideoPlayerCOM::existing();
    return facade && facade->engine()->runFrames(count);
}

bool CReelboxTestHooks::EngineValue(const char *key, int64_t *value)
{
    CVideoPlayerCOM *facade = CVideoPlayerCOM::existing();
    return facade && facade->engine()->engineValue(key, value);
}

int32_t CReelboxTestHooks::LiveObjectCount()
{
    return CBaseObject::liveObjects();
}

void CReelboxTestHooks::SetTopologyProgram(const char *absolutePath)
{
    CDisplayTopology::setProgram(absolutePath ? absolutePath : "");
}

int32_t CReelboxTestHooks::SavedTopology()
{
    return CDisplayTopology::savedTopology();
}

void CReelboxTestHooks::ForgetSavedTopology()
{
    CDisplayTopology::forgetSaved();
}

bool CReelboxTestHooks::ReadTargetPixels(IZorvaneRenderTarget *target, uint8_t *buffer, int32_t capacity,
                                         int32_t *width, int32_t *height)
{
    CVideoPlayerCOM *facade = CVideoPlayerCOM::existing();
    return facade && facade->engine()->readTargetPixels(target, buffer, capacity, width, height);
}

bool CReelboxTestHooks::ReadTargetFrame(IZorvaneRenderTarget *target, uint8_t *buffer, int32_t capacity,
                                        int32_t *width, int32_t *height, int64_t *presentedSteadyNs,
                                        int64_t *frameNumber)
{
    CVideoPlayerCOM *facade = CVideoPlayerCOM::existing();
    return facade &&
           facade->engine()->readTargetPixels(target, buffer, capacity, width, height, presentedSteadyNs, frameNumber);
}

void CReelboxTestHooks::SetVolumeMixerCard(const char *card)
{
    if (CVideoPlayerCOM *facade = CVideoPlayerCOM::existing())
        if (CAudioVolume *volume = facade->masterVolume())
            volume->setCard(card ? card : "default");
}
