#pragma once

// Short clips for the media file object tests, made with the ffmpeg program on first use and kept
// in the build folder.

#include <string>

namespace mediafileclips {
// H.264 160x120 25 fps, 1 s, a key frame every 5 frames, no sound
std::string videoOneSecond();
// The same picture as a PNG, 64x48
std::string picture();
} // namespace mediafileclips
