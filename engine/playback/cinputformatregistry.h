#pragma once

#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

// Input formats the engine supplies itself (FFmpeg 5.1 cannot register them): picture sequences
// ("IMG_SEQ"), NDI sources ("libndi_newtek"), capture cards ("decklink"). The stream source looks
// a format up here by name and hands it to FFmpeg directly.
class CInputFormatRegistry
{
public:
    // Replaces an earlier entry of the name; null removes it. Any thread.
    static void add(const std::string &name, const AVInputFormat *format);
    static void remove(const std::string &name) { add(name, nullptr); }
    // Null when none is registered under the name.
    static const AVInputFormat *find(const std::string &name);

    // The class and format of a device input that reads no file, for the inputs above.
    static AVClass deviceClass(const char *className, const AVOption *options, AVClassCategory category);
    static AVInputFormat deviceFormat(const char *name, const char *longName, const AVClass *privClass,
                                      int privDataSize, int (*readHeader)(AVFormatContext *),
                                      int (*readPacket)(AVFormatContext *, AVPacket *),
                                      int (*readClose)(AVFormatContext *));
};
