// Exact frame pacing: the real engine on its own window plays a clip of its own frame rate, for
// 25, 29.97, 30 and 59.94 fps at once (one process each), the clip's pictures carrying their
// number. Every frame the window presents is read back: a picture shown by two frames in a row is
// shown twice, a number jumped over is skipped (pairs of frames the reader did not both read are
// not judged, and are counted). Printed per rate, and the totals (goal 0 on a quiet machine).
//   bench_framepacing [seconds per rate, default 600]
// ZV_BENCH_SMOKE=1 plays 4 s per rate.
#include "benchenginewindow.h"
#include "benchnumberclip.h"
#include "benchprocess.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
// Frames after the play that are not judged: the first pictures on their way
constexpr int kSettleFrames = 30;

struct Rate
{
    const char *name;   // as printed
    const char *ffmpeg; // the clip's rate
    float fps;
};

const Rate kRates[] = {{"25", "25", 25.0f}, {"29.97", "30000/1001", 29.97f}, {"30", "30", 30.0f},
                       {"59.94", "60000/1001", 59.94f}};

struct Counts
{
    long judged = 0;   // pairs of frames both read
    long twice = 0;    // pairs showing one picture
    long skipped = 0;  // pictures jumped over
    long backwards = 0;
    long unread = 0;   // frames the reader missed
    long frames = 0;
};

// One rate in this process: the engine, a window, the clip played from its start for seconds.
int playRate(const Rate &rate, const std::string &clip, double seconds, const std::string &out)
{
    // A fixed rate: the engine paces its frames on it, its present waits for no display here
    CReelboxTestHooks *hooks = nullptr;
    IVideoPlayerCOM *com = benchenginewindow::start(&hooks, int32_t(std::lround(rate.fps)), rate.fps);
    if (!com)
        return 2;
    com->SetPresentOnlyOnChange(0);
    IZorvaneRenderTarget *target = benchenginewindow::openWindow(com, 0, kWidth, kHeight);
    IZorvaneProgram *program = nullptr;
    IZorvaneRenderItem *item = nullptr;
    if (!target
        || !benchenginewindow::addProgram(com, target, clip, 160, 90, kWidth, kHeight, false, -1, &program, &item))
        return 2;
    program->Play(0);

    Counts counts;
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    int64_t previousFrame = -1;
    int previousNumber = -1;
    int settled = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        int64_t presented = 0;
        int64_t frame = 0;
        if (!benchenginewindow::readFrame(hooks, target, pixels, kWidth, kHeight, &frame, &presented)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (frame == previousFrame) {
            // Well inside the shortest period: no frame is missed, and the reader leaves the cores
            // to the players beside it
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const int number = benchnumberclip::read(pixels, kWidth, kHeight);
        // From the clip's first picture on, and a while after it
        if (number >= 0 && previousNumber >= 0 && settled >= kSettleFrames) {
            ++counts.frames;
            if (frame != previousFrame + 1) {
                counts.unread += frame - previousFrame - 1;
            } else {
                ++counts.judged;
                if (number == previousNumber)
                    ++counts.twice;
                else if (number > previousNumber + 1)
                    counts.skipped += number - previousNumber - 1;
                else if (number < previousNumber)
                    ++counts.backwards;
            }
        }
        if (number >= 0)
            ++settled;
        previousFrame = frame;
        previousNumber = number;
    }
    std::FILE *log = std::fopen(out.c_str(), "w");
    if (!log)
        return 2;
    std::fprintf(log, "%ld %ld %ld %ld %ld %ld\n", counts.judged, counts.twice, counts.skipped, counts.backwards,
                 counts.unread, counts.frames);
    std::fclose(log);
    std::fflush(stdout);
    std::quick_exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    const char *smokeValue = std::getenv("ZV_BENCH_SMOKE");
    const bool smoke = smokeValue && *smokeValue && std::string(smokeValue) != "0";
    ::unsetenv("EGL_PLATFORM");
    if (argc > 5 && std::string(argv[1]) == "--rate") {
        const int index = std::atoi(argv[2]);
        if (index < 0 || index >= int(std::size(kRates)))
            return 2;
        return playRate(kRates[index], argv[3], std::atof(argv[4]), argv[5]);
    }
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_framepacing needs an X server (DISPLAY)\n");
        return 2;
    }
    const double seconds = smoke ? 4 : (argc > 1 ? std::max(1.0, std::atof(argv[1])) : 600.0);
    char folderTemplate[] = "/tmp/zvbench-pacing-XXXXXX";
    const char *made = ::mkdtemp(folderTemplate);
    if (!made)
        return 2;
    const std::string folder = made;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    Counts total;
    bool ok = true;
    std::printf("each rate's clip played by the engine at its own rate, the four at once, for %.0f s, every presented frame read back\n",
                seconds);
    // Every rate's clip first, then the four players at once
    const size_t rates = std::size(kRates);
    std::vector<std::string> clips(rates);
    std::vector<std::string> outs(rates);
    for (size_t i = 0; i < rates; ++i) {
        clips[i] = folder + "/clip" + std::to_string(i) + ".mp4";
        outs[i] = folder + "/counts" + std::to_string(i) + ".txt";
        if (!benchnumberclip::make(clips[i], seconds + 10, 0, kRates[i].ffmpeg, int(std::lround(kRates[i].fps)))) {
            std::fprintf(stderr, "ffmpeg made no clip at %s fps\n", kRates[i].name);
            std::filesystem::remove_all(folder);
            return 2;
        }
    }
    std::vector<int> statuses(rates, -1);
    std::vector<std::thread> players;
    for (size_t i = 0; i < rates; ++i)
        players.emplace_back([&, i] {
            statuses[i] = benchprocess::run({self, "--rate", std::to_string(i), clips[i], std::to_string(seconds), outs[i]});
        });
    for (std::thread &player : players)
        player.join();
    for (size_t i = 0; i < rates; ++i) {
        const Rate &rate = kRates[i];
        const int status = statuses[i];
        Counts c;
        std::FILE *file = std::fopen(outs[i].c_str(), "r");
        if (status != 0 || !file
            || std::fscanf(file, "%ld %ld %ld %ld %ld %ld", &c.judged, &c.twice, &c.skipped, &c.backwards, &c.unread,
                           &c.frames)
                   != 6) {
            std::fprintf(stderr, "the player at %s fps failed (status %d)\n", rate.name, status);
            ok = false;
        }
        if (file)
            std::fclose(file);
        std::printf("%s fps: %ld pairs of frames judged, %ld pictures shown twice, %ld skipped, %ld backwards; "
                    "%ld frames not read\n",
                    rate.name, c.judged, c.twice, c.skipped, c.backwards, c.unread);
        total.judged += c.judged;
        total.twice += c.twice;
        total.skipped += c.skipped;
        total.unread += c.unread;
        ok = ok && c.judged > 0;
    }
    std::filesystem::remove_all(folder);
    std::printf("pictures shown twice or skipped per 1000 frames judged %.3f (goal 0)\n",
                total.judged ? 1000.0 * double(total.twice + total.skipped) / double(total.judged) : -1.0);
    std::printf("pictures shown twice or skipped %ld of %ld frames judged\n", total.twice + total.skipped,
                total.judged);
    return ok ? 0 : 1;
}
