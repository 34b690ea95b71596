#pragma once

#include <cstdint>

struct AVFrame;
struct EncodeStreamEntry;

// What an output offers the audio mixer: PCM frames of any sample format, rate and layout,
// stamped in samples at the frame's own rate. Called on the mixer's threads.
class IOutputAudioFeed
{
public:
    // The encoder's result, -1 without entry or time stamp, or AVERROR_EOF once the output's
    // duration is reached (the mixer stops feeding).
    virtual int encodeAudioFrame(EncodeStreamEntry *entry, int64_t unused, AVFrame *frame, int64_t ptsSamples) = 0;
    // Output time (ms) of the last picture sent to the video encoder.
    virtual int64_t lastVideoOutputTime() = 0;

protected:
    ~IOutputAudioFeed() = default;
};
