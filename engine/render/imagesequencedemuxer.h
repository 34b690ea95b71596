#pragma once

struct AVInputFormat;

// FFmpeg input format for "IMG_SEQ:<folder>": the folder's PNG or JPEG files (one type per
// folder) become one video stream whose packets are the files, time base 1/60, one time stamp
// step per picture, repeated without end. FFmpeg's own PNG or MJPEG decoder decodes them.
class ImageSequenceDemuxer
{
public:
    // The input format (name "image sequence"); built once.
    static const AVInputFormat *inputFormat();
    // Enters the format into the engine's input format registry under "IMG_SEQ"; done when the
    // library loads, repeating it is harmless.
    static void registerFormat();
};
