#pragma once

#include <cstdint>

class CMediaSample;

// Receiver of mixed sound blocks (an encoder output). The mixer hands it one sample per block,
// time stamp (pts) in sample frames and duration in sample frames; the receiver takes ownership.
class IAudioEncodeSink
{
public:
    virtual ~IAudioEncodeSink() = default;
    virtual void SendAudioSample(CMediaSample *sample, void *handle) = 0;
    // Time (ms) of the video encoded so far; INT64_MIN while unknown.
    virtual int64_t GetVideoEncodeTime() = 0;
};
