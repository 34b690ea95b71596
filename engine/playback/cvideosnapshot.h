#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Saves the frame of a video at a time as a picture by running the ffmpeg program (by absolute
// path, with an argument list, never through a shell).
class CVideoSnapshot
{
public:
    // 1 when ffmpeg ended with status 0 within the time limit, else 0. A program still running
    // at the limit is killed.
    static int saveVideoSnapshot(const char16_t *videoPath, int64_t timeMs, int width, int height,
                                 const char16_t *imagePath);
    // The argument list after the program name: -y -ss SECONDS [-c:v DECODER] -i VIDEO -frames 1
    // -f image2 [-vf fit-into-WxH] IMAGE, seconds with six decimals.
    static std::vector<std::string> arguments(const std::string &videoPath, int64_t timeMs, int width, int height,
                                              const std::string &imagePath, const std::string &decoder = {});
    // The decoder to name for the file's picture where the engine does not use FFmpeg's default
    // one (libvpx-vp9 for VP9 with alpha); empty otherwise or when the file cannot be read.
    static std::string decoderFor(const std::string &videoPath);

    // The program to run ("/usr/bin/ffmpeg") and the time limit (5000 ms); empty or 0 restores.
    static void setProgram(const std::string &path);
    static void setTimeoutMs(int timeoutMs);
    // Kills every program running for a snapshot (each call then returns 0 at once); calls
    // already past this point start theirs as usual. Any thread.
    static void cancelAll();
    // Programs running for snapshots.
    static int runningCount();
};
