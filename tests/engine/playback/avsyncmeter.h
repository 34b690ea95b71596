#pragma once

// Measures audio-video sync of the engine in real time with a flash-and-beep clip: a black
// picture with one white frame at the start of every second and a tone burst starting at the
// same media instant. The engine plays it on a canvas and on its own mixer (SDL's disk driver
// writing the device file); the picture is read back every rendered frame and the sound is read
// from the device file afterwards. Shared by the sync test and the sync benchmark.
//
// Common time base: std::chrono::steady_clock of this process.
// - Picture: every read-back frame carries the steady time at which the engine finished
//   presenting the frame that left it, and its number (test hook ReadTargetFrame, served right
//   after the present: a read at the start of the next frame held its present up by 0.4-3 ms on
//   the software renderer and made most of the frames presented over 2 ms late). The flash time
//   is that stamp of the first frame showing white, counted only when the frame before it was
//   read too.
// - Sound: two poller threads stat the device file every ~0.25 ms each and record (steady time,
//   file length) whenever the length grows; a length's time is the earlier thread's sighting (a
//   thread held up by the machine sees a write late, the other mostly not). They run in the
//   real-time class where the system allows it. SDL's disk driver writes one device buffer and then sleeps for
//   about its duration, so the buffer written at T is heard over [T, T + buffer). A sample at
//   byte b lies in the first write whose new length exceeds b; its time is that write's stamp
//   plus (b - length before the write) / bytes per second. The driver writes through stdio,
//   which may put one buffer into the file in two write calls: growths less than 10 ms apart
//   that together hold at most one buffer are one write, stamped when it began (timed from the
//   second step, the rest of the buffer would count as heard up to a buffer early). The beep time
//   is the time of its first sample above a quarter of the tone's amplitude. When neither thread
//   polled within 2 ms before the sighting (both were held up), the write may have happened
//   anywhere in that gap: the flash's sound time is marked unsure.
// The offset of a flash is beep time - flash time (positive: the sound comes late).

#include <cstdint>
#include <string>
#include <vector>

class IVideoPlayerCOM;
class IReelboxTestHooks;

namespace avsyncmeter {

constexpr int kFlashFps = 25;
constexpr int kSoundRate = 48000;

// Writes the clip (seconds long, 64x36, H.264 at 25 fps, PCM 48 kHz stereo in Matroska) into
// folder with the ffmpeg program; the path, or empty when ffmpeg failed.
std::string makeClip(const std::string &folder, int seconds);

struct Flash
{
    double pictureS = 0; // flash time, seconds since the run started
    double soundS = 0;   // beep time, same base
    double offsetMs = 0; // soundS - pictureS in ms
    bool afterStall = false; // a presented frame came over three periods after the one before, within 300 ms before
    bool soundUnsure = false; // no poll of the meter's came within 2 ms before it saw the beep's device write
    double soundGapMs = 0;    // how long before the beep's stamp its write may have happened
};

struct Result
{
    std::string error;             // empty when the run could be measured
    std::vector<Flash> flashes;    // matched pairs in time order
    int pictureFlashes = 0;        // flashes seen in the picture
    int unsureFlashes = 0;         // flashes left out: the frame before them was not read
    int soundBeeps = 0;            // beeps heard in the device file
    int framesRead = 0;            // frames read back
    double meanMs = 0;             // mean offset
    double maxAbsMs = 0;           // largest |offset|
    double driftMsPerMin = 0;      // slope of offset over time
    double deviceRate = 0;         // bytes per second the device file grew by over the run
    double longestFrameMs = 0;     // longest time between two presented frames after the first 0.6 s
    double medianFrameMs = 0;      // usual time between two presented frames
    double engineFps = 0;          // frames the engine presented per second over the run
    int lateFrames = 0;            // frames read one after the other, the second over 2 ms after the usual period
    bool meterRealtime = false;    // the device file's pollers ran in the real-time class
};

// Least-squares figures of the matched flashes (mean, max |offset|, drift).
void summarise(Result &result);

// Plays clip on an engine that runs in real time with the default renderer and whose mixer was
// made after SDL's disk driver was chosen to write deviceFile; reads for durationS seconds
// (the clip loops when it is shorter) with the engine at fps frames per second (0: as set).
// Flashes of the first 0.6 s are left out: the first picture is shown as soon as it is decoded,
// while the sound starts on the clock. The engine's objects made here are released again.
Result run(IVideoPlayerCOM *com, IReelboxTestHooks *hooks, const std::string &clip, const std::string &deviceFile,
           double durationS, float fps);

} // namespace avsyncmeter
