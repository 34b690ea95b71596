#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The compressed texture inside a Hap frame ("Hap1" DXT1, "Hap5" DXT5, "HapY" scaled YCoCg in
// DXT5), taken out without converting it to pixels: top-level sections stored plain or with
// Snappy, and chunked frames. Everything read from the packet is bounds-checked.
class CHapTexture
{
public:
    // The frame format (65892, 65893 or 65894) of a codec tag, 0 for any other tag.
    static int textureFormatForTag(uint32_t codecTag);
    // Bytes of the DXT blocks of a width x height picture of the format; 0 for another format.
    static int64_t textureSize(int textureFormat, int width, int height);
    // The texture of one packet into out; false for a malformed packet or one of another size.
    static bool extract(const uint8_t *data, int size, int textureFormat, int width, int height,
                        std::vector<uint8_t> *out);
    // Snappy's raw format; false for malformed input or output that would exceed maxOutput.
    static bool snappyDecompress(const uint8_t *data, size_t size, size_t maxOutput, std::vector<uint8_t> *out);
};
