#pragma once

#include <cstdint>

struct AVFrame;

// Turns one picture file into a video frame, in a fixed order of calls: Open, GetSize or Buffer,
// Decode, Close. One thread at a time; every failure is a false result.
class IImageDecoder
{
public:
    // Closes what is open.
    virtual ~IImageDecoder() = default;
    virtual void SetContext(void *context) = 0;
    // Reads enough of the file to know the picture's size.
    virtual bool Open(const char *path) = 0;
    // Size of the opened picture; false when not opened.
    virtual bool GetSize(int32_t *width, int32_t *height) = 0;
    // Reads the file into memory.
    virtual bool Buffer() = 0;
    // Decodes the buffered file into a new frame stamped with the time stamp.
    virtual bool Decode(AVFrame **frame) = 0;
    virtual void Close() = 0;
    // Time stamp (ms) of the next decoded frame.
    virtual void SetPts(int64_t ms) = 0;
};
