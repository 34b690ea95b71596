#pragma once

#include <cstddef>
#include <cstdint>

#include "Processing.NDI.Lib.h"

// How a loopback sender writes one picture to a receiver's connection: a fixed header of
// little-endian 32-bit words, then the picture's bytes.
struct ZvNdiFrameWire
{
    static constexpr uint32_t kMagic = 0x464e565au; // "ZVNF"
    static constexpr uint32_t kVersion = 1;
    // The largest picture the engine accepts: 16384 on a side and 1 GiB.
    static constexpr int32_t kMaxSide = 16384;
    static constexpr uint64_t kMaxBytes = uint64_t(1) << 30;
    static constexpr size_t kHeaderWords = 9;

    uint32_t magic = kMagic;
    uint32_t version = kVersion;
    uint32_t xres = 0;
    uint32_t yres = 0;
    uint32_t fourcc = 0;
    uint32_t stride = 0;
    uint32_t rateN = 0;
    uint32_t rateD = 0;
    uint32_t dataSize = 0;

    // Bytes per pixel of a FourCC the transport carries (4 for the RGB kinds, 2 for UYVY), 0 else.
    static int bytesPerPixel(uint32_t fourcc);
    // The header describing the frame; false for frames the transport does not carry.
    static bool describe(const NDIlib_video_frame_v2_t &frame, ZvNdiFrameWire &wire);
    // Checks a received header against the bounds before anything is allocated.
    bool plausible() const;
    void toBytes(uint8_t *out) const;
    static ZvNdiFrameWire fromBytes(const uint8_t *in);
};
