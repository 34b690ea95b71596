#include "cengineclock.h"

#include "cplaystatusevent.h"
#include "crealtimesource.h"
#include "hardclock.h"
#include "ptpclock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace {
std::atomic<int64_t> engineClockRender{0};
std::atomic<int64_t> engineClockRenderSteadyUs{0};
std::atomic<int64_t> engineClockPresentDelayUs{0};
std::atomic<int32_t> engineClockSource{1};
std::atomic<HardClock *> engineClockHard{nullptr};
std::atomic<PTPClock *> engineClockNetwork{nullptr};
std::atomic<ITimeSource *> engineClockTimeSource{nullptr};

CRealTimeSource &engineClockRealTime()
{
    // Never destroyed: engine threads still running while the process exits keep reading it
    static CRealTimeSource *source = new CRealTimeSource;
    return *source;
}
} // namespace

void CEngineClock::CreateClocks()
{
    if (!engineClockHard.load())
        engineClockHard.store(new HardClock);
    if (!engineClockNetwork.load())
        engineClockNetwork.store(new PTPClock);
}

void CEngineClock::DestroyClocks()
{
    delete engineClockNetwork.exchange(nullptr);
    delete engineClockHard.exchange(nullptr);
}

IBaseClock *CEngineClock::GetBaseClock(int32_t network)
{
    if (network)
        return engineClockNetwork.load();
    return engineClockHard.load();
}

PTPClock *CEngineClock::networkClock()
{
    return engineClockNetwork.load();
}

int64_t CEngineClock::GetClockTime(int64_t *jump)
{
    const int32_t source = engineClockSource.load();
    IBaseClock *clock = GetBaseClock(source != 0);
    int64_t result = clock ? clock->GetTime() : timeSource()->nowMs();
    if (result == -1 && source == 0) {
        EnginePlayStatus status{CSK_HARD_CLOCK_UNAVAILABLE, PSC_CLOCK, 0, 0};
        CPlayStatusEvent::postRecord(status, true);
        engineClockSource.store(1);
    }
    if (jump) {
        *jump = 0;
        if (engineClockSource.load() == 1) {
            if (PTPClock *network = engineClockNetwork.load())
                *jump = network->TakeClockJump();
        }
    }
    return result;
}

void CEngineClock::SetClockSource(int32_t source)
{
    engineClockSource.store(source);
}

int32_t CEngineClock::clockSource()
{
    return engineClockSource.load();
}

bool CEngineClock::IsEngineClockSynced()
{
    if (engineClockSource.load() == 0)
        return false;
    PTPClock *network = engineClockNetwork.load();
    return network && network->IsSynced();
}

int64_t CEngineClock::GetRenderClock()
{
    return engineClockRender.load();
}

void CEngineClock::SetRenderClock(int64_t time)
{
    engineClockRender.store(time);
}

void CEngineClock::SetFrameTiming(int64_t renderClockSteadyUs, int64_t presentDelayUs)
{
    engineClockPresentDelayUs.store(presentDelayUs);
    engineClockRenderSteadyUs.store(renderClockSteadyUs);
}

void CEngineClock::GetFrameTiming(int64_t *renderClockSteadyUs, int64_t *presentDelayUs)
{
    if (renderClockSteadyUs)
        *renderClockSteadyUs = engineClockRenderSteadyUs.load();
    if (presentDelayUs)
        *presentDelayUs = engineClockPresentDelayUs.load();
}

bool CEngineClock::rendersInRealTime()
{
    return engineClockRenderSteadyUs.load() != 0;
}

int64_t CEngineClock::steadyNowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CEngineClock::setTimeSource(ITimeSource *source)
{
    engineClockTimeSource.store(source);
}

bool CEngineClock::realTime()
{
    return engineClockTimeSource.load() == nullptr;
}

ITimeSource *CEngineClock::timeSource()
{
    ITimeSource *source = engineClockTimeSource.load();
    return source ? source : &engineClockRealTime();
}
