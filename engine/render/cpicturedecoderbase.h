#pragma once

#include "iimagedecoder.h"

#include <cstdint>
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
