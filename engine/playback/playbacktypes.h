#pragma once

// Records of the playback side that cross to the host: the play record of a media object and the
// probe record of a media file.

#include "engine/core/reelboxtypes.h"

#include <cstdint>

// How a render item plays its media (64 bytes).
struct PLAY_PROPERTY
{
    int64_t llStartTime;
    int64_t llInPoint;
    int64_t llOutPoint;
    // Length on the program timeline (ms); -1 = the media's own length
    int64_t llDuration;
    int32_t bLoop;
    int32_t iEndMode;
    int32_t bHoldLastFrame;
    int32_t bUseInOut;
    // 0 loop endlessly, 1 play for llDuration, 2 play llPlayCount times
    int32_t iPlayTimeType;
    int64_t llPlayCount;
};
static_assert(sizeof(PLAY_PROPERTY) == 64, "PLAY_PROPERTY is a 64-byte record");

constexpr int kFileInfoMaxStreams = 16;

struct FILE_VIDEO_INFO
{
    int32_t width;
    int32_t height;
    float frameRate;
    float sampleAspectRatio;
    BSTR codecName;
    BSTR pixelFormatName;
    BSTR reservedText;
    int32_t streamIndex;
};

struct FILE_AUDIO_INFO
{
    int32_t channels;
    int32_t sampleRate;
    int32_t bitsPerSample;
    BSTR codecName;
    BSTR sampleFormatName;
    BSTR reservedText;
    BSTR language;
    int32_t streamIndex;
};

// Filled by the engine into a zeroed record of the caller, who frees every text field afterwards
// (ReelboxFreeString): the two names, three texts per filled video entry, four per audio entry.
struct FILE_INFO
{
    BSTR fileName;
    BSTR formatName;
    // Milliseconds
    int64_t duration;
    FILE_VIDEO_INFO video[kFileInfoMaxStreams];
    int32_t videoCount;
    FILE_AUDIO_INFO audio[kFileInfoMaxStreams];
    int32_t audioCount;
};
