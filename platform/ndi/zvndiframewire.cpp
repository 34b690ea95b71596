#include "zvndiframewire.h"

int ZvNdiFrameWire::bytesPerPixel(uint32_t fourcc)
{
    switch (fourcc) {
    case NDIlib_FourCC_video_type_BGRA:
    case NDIlib_FourCC_video_type_BGRX:
    case NDIlib_FourCC_video_type_RGBA:
    case NDIlib_FourCC_video_type_RGBX:
        return 4;
    case NDIlib_FourCC_video_type_UYVY:
        return 2;
    default:
        return 0;
    }
}

bool ZvNdiFrameWire::describe(const NDIlib_video_frame_v2_t &frame, ZvNdiFrameWire &wire)
{
    const int bpp = bytesPerPixel(static_cast<uint32_t>(frame.FourCC));
    if (bpp == 0 || frame.xres <= 0 || frame.yres <= 0 || frame.xres > kMaxSide || frame.yres > kMaxSide ||
        !frame.p_data)
        return false;
    const int stride = frame.line_stride_in_bytes > 0 ? frame.line_stride_in_bytes : frame.xres * bpp;
    if (stride < frame.xres * bpp)
        return false;
    wire.xres = static_cast<uint32_t>(frame.xres);
    wire.yres = static_cast<uint32_t>(frame.yres);
    wire.fourcc = static_cast<uint32_t>(frame.FourCC);
    wire.stride = static_cast<uint32_t>(frame.xres * bpp);
    wire.rateN = static_cast<uint32_t>(frame.frame_rate_N > 0 ? frame.frame_rate_N : 30000);
    wire.rateD = static_cast<uint32_t>(frame.frame_rate_D > 0 ? frame.frame_rate_D : 1001);
    wire.dataSize = wire.stride * wire.yres;
    return true;
}

bool ZvNdiFrameWire::plausible() const
{
    const int bpp = bytesPerPixel(fourcc);
    return magic == kMagic && version == kVersion && bpp != 0 && xres > 0 && yres > 0 &&
           xres <= static_cast<uint32_t>(kMaxSide) && yres <= static_cast<uint32_t>(kMaxSide) &&
           stride == xres * static_cast<uint32_t>(bpp) && static_cast<uint64_t>(stride) * yres == dataSize &&
           dataSize <= kMaxBytes && rateN > 0 && rateD > 0;
}

void ZvNdiFrameWire::toBytes(uint8_t *out) const
{
    const uint32_t words[kHeaderWords] = {magic, version, xres, yres, fourcc, stride, rateN, rateD, dataSize};
    for (size_t i = 0; i < kHeaderWords; ++i)
        for (int b = 0; b < 4; ++b)
            out[i * 4 + b] = static_cast<uint8_t>(words[i] >> (8 * b));
}

ZvNdiFrameWire ZvNdiFrameWire::fromBytes(const uint8_t *in)
{
    uint32_t words[kHeaderWords] = {};
    for (size_t i = 0; i < kHeaderWords; ++i)
        for (int b = 0; b < 4; ++b)
            words[i] |= static_cast<uint32_t>(in[i * 4 + b]) << (8 * b);
    ZvNdiFrameWire wire;
    wire.magic = words[0];
    wire.version = words[1];
    wire.xres = words[2];
    wire.yres = words[3];
    wire.fourcc = words[4];
    wire.stride = words[5];
    wire.rateN = words[6];
    wire.rateD = words[7];
    wire.dataSize = words[8];
    return wire;
}
