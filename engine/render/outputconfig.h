#pragma once

#include "engine/core/reelboxtypes.h"

#include <string>

class IZorvaneMedia;
class IZorvaneRenderObject;

// The settings of a stream output. The output holds a pending copy (setters) and a working copy
// (the pipeline); each copy holds references on its objects.
struct OutputConfig
{
    static constexpr uint32_t kMaxInputs = 32;

    IZorvaneRenderObject *videoInputs[kMaxInputs] = {};
    PointRect placements[kMaxInputs] = {};
    int32_t inputCount = 0;
    int32_t audioDevice = -1;
    IZorvaneMedia *referFile = nullptr;
    IZorvaneMedia *audioInput = nullptr;
    int32_t videoCodec = 0;
    int32_t width = 0;
    int32_t height = 0;
    double frameRate = 0;
    int32_t videoBitRate = 0;
    int32_t quality = 0;
    int32_t audioCodec = 0;
    int32_t channels = 2;
    int32_t bitsPerSample = 16;
    int32_t sampleRate = 48000;
    int32_t audioBitRate = 131072;
    std::u16string url;
    std::u16string muxFormat;
    int32_t encodeDuration = -1;
};
