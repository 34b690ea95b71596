#pragma once

#include <string>

// Durations from the MediaInfo library, for containers that report none.
class CMediaInfo
{
public:
    // The video stream's "Duration" in ms (decimal digits after leading blanks); 0 when the file
    // cannot be opened or has no value.
    static int durationMs(const char *utf8Path);
    // Conversion of a MediaInfo duration text: digits after leading white space, up to the first
    // other character; 0 when there are none. Never throws.
    static int parseDuration(const std::wstring &text);

private:
    static void *openMediaInfo(const char *utf8Path);
    static std::wstring getMediaInfoText(void *handle, const wchar_t *parameter);
    static void closeMediaInfo(void *handle);
};
