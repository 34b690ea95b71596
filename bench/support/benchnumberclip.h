#pragma once

// Clips whose pictures carry their number, for benchmarks that read back what a window showed.
#include "benchprocess.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace benchnumberclip {

constexpr int kBits = 16;

// A clip of 160 x 90 at rate (an ffmpeg rate: "30", "30000/1001") whose picture n shows n + offset
// as kBits blocks, lowest bit left; a key frame every gop pictures.
inline bool make(const std::string &path, double seconds, int offset, const std::string &rate, int gop)
{
    char filter[256];
    std::snprintf(filter, sizeof(filter),
                  "geq=lum='if(mod(floor((N+%d)/pow(2,floor(X/10))),2),235,16)':cb=128:cr=128", offset);
    char source[128];
    std::snprintf(source, sizeof(source), "color=c=black:s=160x90:r=%s:d=%.3f", rate.c_str(), seconds);
    return benchprocess::run({"/usr/bin/ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-vf", filter,
                              "-c:v", "libx264", "-preset", "ultrafast", "-qp", "4", "-g", std::to_string(gop),
                              "-pix_fmt", "yuv420p", path}) == 0;
}

// The number the blocks of a BGRA picture of width x height show (the clip scaled to it); -1 when
// a block is neither black nor white (a picture in between, or none).
inline int read(const std::vector<uint8_t> &pixels, int width, int height)
{
    int number = 0;
    const int blockWidth = width / kBits;
    for (int bit = 0; bit < kBits; ++bit) {
        const size_t at = (size_t(height / 2) * width + size_t(bit * blockWidth + blockWidth / 2)) * 4;
        const int green = pixels[at + 1];
        if (green > 160)
            number |= 1 << bit;
        else if (green > 90)
            return -1;
    }
    return number;
}

} // namespace benchnumberclip
