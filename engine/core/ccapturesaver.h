#pragma once

#include "reelboxtypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCaptureEvent;

// Writes captured pixels into a JPEG file (quality 100) and signals the capture's event only
// when the file was written.
class CCaptureSaver
{
public:
    // 4 bytes per pixel, rows of width x 4 bytes; colour type 0 (blue first) is swapped to red
    // first before encoding. False (nothing signalled) when pixels, path or size are missing or
    // the file cannot be written.
    static bool save(std::vector<uint8_t> pixels, int32_t width, int32_t height, int32_t colorType,
                     const std::u16string &path, const std::shared_ptr<CCaptureEvent> &doneEvent);
    // The same on a detached thread of its own.
    static void saveDetached(std::vector<uint8_t> pixels, int32_t width, int32_t height, int32_t colorType,
                             std::u16string path, std::shared_ptr<CCaptureEvent> doneEvent);
};
