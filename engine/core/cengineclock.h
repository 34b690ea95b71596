#pragma once

#include <cstdint>

class IBaseClock;
class ITimeSource;
class PTPClock;

// The engine-wide clock: which base clock is read, the clock time with its fall-back, and the
// render clock that the render thread publishes once per frame.
class CEngineClock
{
public:
    // Creates the hardware clock and the network clock (stand-alone); with the facade.
    static void CreateClocks();
    static void DestroyClocks();
    // The network clock when network is not 0, else the hardware clock; null before CreateClocks.
    static IBaseClock *GetBaseClock(int32_t network);
    static PTPClock *networkClock();
    // The engine clock time in ms. With jump: 0, or the network clock's pending jump when the
    // clock source is exactly 1. A hardware clock without time reports once (kind 19) and the
    // source falls back to the network clock.
    static int64_t GetClockTime(int64_t *jump);
    static void SetClockSource(int32_t source);
    static int32_t clockSource();
    static bool IsEngineClockSynced();
    static int64_t GetRenderClock();
    static void SetRenderClock(int64_t time);
    // Frame timing for the sound, published by the render thread with the render clock: the
    // steady-clock time (us) at which the render clock held (0 = frames are not rendered in real
    // time) and how long after it frames reach the display (us, smoothed).
    static void SetFrameTiming(int64_t renderClockSteadyUs, int64_t presentDelayUs);
    static void GetFrameTiming(int64_t *renderClockSteadyUs, int64_t *presentDelayUs);
    static int64_t steadyNowUs();
    // The engine renders in real time (its last frame published its steady time), not stepped
    // frame by frame or recording offline. Any thread.
    static bool rendersInRealTime();

    // The time source of every engine clock and wait; null restores the real clocks.
    static void setTimeSource(ITimeSource *source);
    static ITimeSource *timeSource();
    // True while the real clocks run (no time source was set).
    static bool realTime();
};
