#pragma once

#include <string>

struct AVInputFormat;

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
};
