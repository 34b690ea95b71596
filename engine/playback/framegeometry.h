#pragma once

#include <cstdint>

struct AVCodec;
struct AVFrame;
struct AVStream;

// How a stream's pictures are turned before they are shown, from its display matrix (as the
// ffmpeg program turns them).
enum FrameOrientation : int32_t {
    ORIENT_NONE = 0,
    // A quarter turn clockwise / anticlockwise
    ORIENT_CLOCK,
    ORIENT_CCLOCK,
    // The same with the picture flipped top to bottom afterwards
    ORIENT_CLOCK_FLIP,
    ORIENT_CCLOCK_FLIP,
    ORIENT_HFLIP,
    ORIENT_VFLIP,
    // Half a turn
    ORIENT_HVFLIP
};

// The orientation of the stream's display matrix; ORIENT_NONE without one.
FrameOrientation streamOrientation(const AVStream *stream);
// The orientation of a display matrix of nine 16.16 / 2.30 values.
FrameOrientation displayMatrixOrientation(const int32_t matrix[9]);
// True when the orientation exchanges width and height.
bool orientationSwapsSize(FrameOrientation orientation);
// A new frame holding the picture turned; the properties are copied. Null for a format it
// cannot turn (packed, bit-stream, hardware, or unequal chroma subsampling for a quarter
// turn): the caller shows the picture as it is.
AVFrame *orientedFrame(const AVFrame *frame, FrameOrientation orientation);

// The decoder for the stream: FFmpeg's own, except for VP8/VP9 with an alpha channel, whose
// native decoders drop the alpha plane: libvpx decodes those.
const AVCodec *videoDecoderFor(const AVStream *stream);
