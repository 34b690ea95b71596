#pragma once

#include <cstdint>

// The frame input of the stream output manager that serves the capture-to-mobile stream:
// 24-bit pixels, red first, rows without gaps, stamped in ms. Called on the feeder thread.
class IMobileFrameSink
{
public:
    // Negative on failure.
    virtual int32_t PushMobileFrame(const uint8_t *rgb, int32_t width, int32_t height, int32_t timestampMs) = 0;

protected:
    ~IMobileFrameSink() = default;
};
