#pragma once

#include <cstdint>
#include <memory>

class FFMediaEncoder;
class IZorvaneMedia;

// One encoded stream of an output: its encoder and the time stamps of its segment (ms).
struct EncodeStreamEntry
{
    static constexpr int64_t kNone = INT64_MIN;

    int64_t firstSourceTime = kNone;
    int64_t lastSourceTime = kNone;
    int64_t frameDuration = 0;
    int64_t lastOutputTime = 0;
    std::unique_ptr<FFMediaEncoder> encoder;
    IZorvaneMedia *audioSource = nullptr;
};
