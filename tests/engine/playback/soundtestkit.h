#pragma once

// Frames, queues and clocks for the sound tests: 16-bit stereo frames whose samples carry their
// own position, a clock the test sets, and SDL's disk driver writing into a temporary file.

#include "engine/core/iclock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMediaSample;
class CQueue;

namespace soundtestkit {
constexpr int kRate = 48000;

// Left channel of sample n (absolute sample index from media time 0) is n & 0x7fff, right is
// the negated value, so every output sample tells which input sample it was.
int16_t leftValue(int64_t sampleIndex);
// A stereo signed 16-bit frame [ptsMs, ptsMs + durationMs) at 48 kHz with those samples, or, with
// constant values, left/right constant.
CMediaSample *positionFrame(int64_t ptsMs, int64_t durationMs);
CMediaSample *constantFrame(int64_t ptsMs, int64_t durationMs, int16_t left, int16_t right);
CMediaSample *endMarker(int32_t error = 0);
CMediaSample *flushMarker();

// A media clock standing at the time the test gives it.
class ManualClock : public IClock
{
public:
    int64_t now = 0;
    void Start(int64_t) override {}
    void Stop(int64_t) override {}
    void Pause(int64_t) override {}
    void SetStartPosition(int64_t) override {}
    void SetEndLimit(int64_t) override {}
    void SetTime(int64_t time, int64_t) override { now = time; }
    void SetTimeNow(int64_t time) override { now = time; }
    void Shift(int64_t delta) override { now -= delta; }
    void Seek(int64_t position, int64_t) override { now = position; }
    int64_t GetTime(bool) override { return now; }
    int64_t ToRenderClock(int64_t time) override { return time; }
    void SetRate(float) override {}
};

// SDL's audio part restarted on the disk driver writing into `file` (SDL_DISKAUDIODELAY ms per
// device buffer); the destructor stops it and brings the previous driver back.
class DiskAudio
{
public:
    DiskAudio(const std::string &file, int delayMs = 5);
    ~DiskAudio();
    // Points the next device open at another file.
    static void setFile(const std::string &file);

private:
    std::string m_savedDriver;
    std::string m_savedFile;
    std::string m_savedDelay;
};

// The 16-bit samples of a raw file.
std::vector<int16_t> readSamples(const std::string &file);
// Index of the first non-zero sample, or -1.
long firstNonZero(const std::vector<int16_t> &samples);
// Polls the condition for up to timeoutMs; true as soon as it holds.
bool eventually(const std::function<bool()> &condition, int timeoutMs = 20000);
} // namespace soundtestkit
