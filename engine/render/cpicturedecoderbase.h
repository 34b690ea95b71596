#pragma once

#include "iimagedecoder.h"

#include <cstdint>
#include <cstdio>
#include <string>

// What the picture decoders share: the context, the time stamp, the opened picture's path and
// size, and the size query.
class CPictureDecoderBase : public IImageDecoder
{
public:
    void SetContext(void *context) override { m_context = context; }
    // False before a picture is open; the arguments are then left alone.
    bool GetSize(int32_t *width, int32_t *height) override
    {
        if (!sizeKnown())
            return false;
        if (width)
            *width = m_width;
        if (height)
            *height = m_height;
        return true;
    }
    void SetPts(int64_t ms) override { m_pts = ms; }

protected:
    // Open's common start: closes what is open and keeps the path; false without one.
    bool startOpen(const char *path)
    {
        Close();
        if (!path)
            return false;
        m_path = path;
        return true;
    }
    // Opens the kept path for reading and measures it into m_fileSize; null when it cannot.
    FILE *openMeasured()
    {
        FILE *file = std::fopen(m_path.c_str(), "rb");
        if (!file)
            return nullptr;
        std::fseek(file, 0, SEEK_END);
        m_fileSize = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        return file;
    }
    // Whether Open has read the picture's size.
    virtual bool sizeKnown() const { return m_opened; }

    void *m_context = nullptr;
    std::string m_path;
    int64_t m_pts = 0;
    bool m_opened = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int64_t m_fileSize = 0;
};
