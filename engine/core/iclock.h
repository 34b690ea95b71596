#pragma once

#include <cstdint>

// A media clock: turns the render clock into a media position. An execution time at <= 0 means
// now (the current render clock). The owner serialises the calls.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual void Start(int64_t at) = 0;
    // Rewinds to the start position and stops.
    virtual void Stop(int64_t at) = 0;
    // Stops, keeping the position.
    virtual void Pause(int64_t at) = 0;
    // Sets the start position and forgets the resume position.
    virtual void SetStartPosition(int64_t position) = 0;
    // When greater than 0, the highest time the clock answers.
    virtual void SetEndLimit(int64_t time) = 0;
    // The media time `time` holds at render-clock time `clock`.
    virtual void SetTime(int64_t time, int64_t clock) = 0;
    virtual void SetTimeNow(int64_t time) = 0;
    // Moves the time back by delta (forward when negative).
    virtual void Shift(int64_t delta) = 0;
    // The media time `position` holds at `at`; running state unchanged.
    virtual void Seek(int64_t position, int64_t at) = 0;
    // The current media time, never below 0.
    virtual int64_t GetTime(bool frozen) = 0;
    // The render-clock time at which media time `time` is due.
    virtual int64_t ToRenderClock(int64_t time) = 0;
    // Changes the play rate without a jump in the media time.
    virtual void SetRate(float rate) = 0;
};
