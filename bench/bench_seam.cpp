// Seams of loops and playlist switches on the real engine (Mesa's software OpenGL), stepped frame
// by frame on the manual clock at 25 fps and recorded offline into MP4 files that are read back
// with the ffmpeg program:
//  1. a file of 5 pictures (200 ms) looping 100 times;
//  2. a playlist of 21 entries of 40 pictures (1.6 s) each: 20 switches, each with its cross-fade.
// Every picture carries its number as its grey level and every clip a 100 Hz tone of whole periods,
// so the passes and entries join into one unbroken tone. Reported: pictures missed or repeated per
// seam (loops: against the cycle 0..4; switches: the frame where the cross-fade of the next entry
// starts, fitted to the fade, against the frame after the last picture of the entry before) and
// the largest shift of the tone against one that runs on without a break (ms).
#include "benchprocess.h"
#include "engine/core/cencodedriver.h"
#include "engine/core/cprogramlistrender.h"
#include "engine/core/creelboxtesthooks.h"
#include "engine/core/cvideoplayercom.h"
#include "engine/core/izorvaneaudiomixer.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneoutput.h"
#include "engine/core/izorvaneplaylist.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/playback/playbacktypes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

constexpr int kSeamFps = 25;
constexpr int64_t kSeamFrameMs = 1000 / kSeamFps;
constexpr int kSeamSize = 64;
constexpr int kSeamTone = 100;
constexpr int kSeamRate = 48000;
constexpr int64_t kSeamLeadMs = 400;

// The standard output of a program, or empty when it failed.
std::vector<uint8_t> seamOutputOf(const std::vector<std::string> &arguments)
{
    std::vector<uint8_t> out;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned == 0) {
        uint8_t block[65536];
        for (ssize_t got; (got = read(pipeEnds[0], block, sizeof block)) > 0;)
            out.insert(out.end(), block, block + got);
    }
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        out.clear();
    return out;
}

// pictures pictures at 25 fps, picture n at luma 16 + step (n + 1), with the tone, PCM in Matroska.
std::string seamClip(const std::string &folder, int pictures, int step)
{
    const std::string path = folder + "/numbered-" + std::to_string(pictures) + ".mkv";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", static_cast<double>(pictures) / kSeamFps);
    const std::string size = std::to_string(kSeamSize) + "x" + std::to_string(kSeamSize);
    const int made = benchprocess::run(
        {"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
         "color=c=black:s=" + size + ":r=25:d=" + seconds + ",format=yuv420p,geq=lum='16+" + std::to_string(step) +
             "*(N+1)':cb=128:cr=128",
         "-f", "lavfi", "-i", "sine=frequency=" + std::to_string(kSeamTone) + ":sample_rate=48000:duration=" + seconds,
         "-c:v", "libx264", "-preset", "ultrafast", "-qp", "0", "-g", "5", "-bf", "0", "-pix_fmt", "yuv420p", "-c:a",
         "pcm_s16le", "-ac", "2", path});
    return made == 0 ? path : std::string();
}

PointRect seamBox()
{
    const double s = kSeamSize;
    return PointRect{{{0, 0}, {s, 0}, {0, s}, {s, s}}};
}

class SeamEngine
{
public:
    bool start()
    {
        hooks = CReelboxTestHooks::instance();
        hooks->SetDebugSink([](const char16_t *, void *) {}, nullptr);
        hooks->UseDefaultRenderer();
        hooks->UseManualClock(1700000000000LL);
        hooks->SetFrameStepping(true);
        com = CVideoPlayerCOM::instance();
        if (!com)
            return false;
        HRESULT started = com->SetAdapter(0);
        for (int64_t running = 0, ended = 0; started != S_OK && hooks->EngineValue("running", &running) &&
                                             hooks->EngineValue("renderThreadEnded", &ended) && !running && !ended;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            started = com->SetAdapter(0);
        }
        if (started != S_OK)
            return false;
        engine = static_cast<CVideoPlayerCOM *>(com)->engine();
        com->SetPresentOnlyOnChange(0);
        if (com->GetAudioMixer(&mixer) != S_OK || !mixer)
            return false;
        return callWithFrames([this] { return mixer->OutputStreamOpen(-1); }) == 0;
    }

    void stop()
    {
        hooks->SetFrameStepping(false);
        com->Close();
        com->Release();
        hooks->UseRealClock();
    }

    HRESULT callWithFrames(const std::function<HRESULT()> &call)
    {
        HRESULT result = E_FAIL;
        std::atomic<bool> done{false};
        std::thread caller([&] {
            result = call();
            done = true;
        });
        for (int i = 0; i < 10000 && !done.load(); ++i) {
            hooks->RunFrames(1);
            std::this_thread::yield();
        }
        caller.join();
        return result;
    }

    bool framesUntil(const std::function<bool()> &condition, int limit = 400)
    {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            hooks->RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return condition();
    }

    // Records the canvas and the device's sound offline for runMs; play starts what is recorded
    // once the run began. The recording's path, or empty.
    std::string record(IZorvaneRenderTarget *canvas, int64_t runMs, const std::string &path,
                       const std::function<void()> &play)
    {
        IZorvaneOutput *output = nullptr;
        if (com->CreateOutput2(&output) != S_OK)
            return std::string();
        const PointRect box = seamBox();
        IZorvaneRenderObject *inputs[1] = {canvas};
        output->SetVideoInput(inputs, &box, nullptr, 1);
        output->SetVideoEncodeParam(28, kSeamSize, kSeamSize, kSeamFps, 2000);
        output->SetAudioCaptureDeviceIndex(-1);
        output->SetEncodeDuration(static_cast<int32_t>(runMs));
        const std::u16string url(path.begin(), path.end());
        output->SetOutputUrl(url.c_str());
        hooks->RunFrames(1);
        bool recorded = callWithFrames([this] { return com->StartEncode(ET_OFFLINE); }) == S_OK;
        if (recorded) {
            play();
            for (int i = 0; i < 3 * static_cast<int>(runMs / kSeamFrameMs) && engine->encodeDriver()->encoding(); ++i)
                hooks->RunFrames(1);
            recorded = !engine->encodeDriver()->encoding();
        }
        callWithFrames([&] { return com->RemoveOutput2(output); });
        output->Release();
        return recorded ? path : std::string();
    }

    // A canvas of the clips' size with an item that shows source on it by property.
    void showOnCanvas(IZorvaneRenderObject *source, const PLAY_PROPERTY &property)
    {
        com->CreateRenderTarget(&canvas);
        canvas->BindCanvas();
        canvas->SetSize(kSeamSize, kSeamSize);
        com->CreateRenderItem(&item);
        const PointRect box = seamBox();
        item->SetMedia(source, &box, canvas, &box);
        item->SetPlayProperty(&property);
    }

    // Takes the item and the canvas away again.
    void removeCanvas()
    {
        callWithFrames([this] { return com->RemoveRenderItem(item); });
        item->Release();
        item = nullptr;
        callWithFrames([this] { return com->RemoveRenderTarget(canvas); });
        canvas->Release();
        canvas = nullptr;
    }

    CReelboxTestHooks *hooks = nullptr;
    IVideoPlayerCOM *com = nullptr;
    IZorvaneRenderTarget *canvas = nullptr;
    IZorvaneRenderItem *item = nullptr;
    CProgramListRender *engine = nullptr;
    IZorvaneAudioMixer *mixer = nullptr;
};

// The luma at the centre of every picture of the recording: the grey the canvas showed, which is
// the picture's limited-range luma above 16 shown at full range.
std::vector<double> seamLumas(const std::string &file)
{
    const std::vector<uint8_t> raw = seamOutputOf({"/usr/bin/ffmpeg", "-v", "error", "-i", file, "-map", "0:v:0",
                                                   "-vsync", "passthrough", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    std::vector<double> lumas;
    const size_t frame = static_cast<size_t>(kSeamSize) * kSeamSize;
    for (size_t at = 0; at + frame <= raw.size(); at += frame) {
        double sum = 0;
        for (int y = kSeamSize / 4; y < kSeamSize * 3 / 4; ++y)
            for (int x = kSeamSize / 4; x < kSeamSize * 3 / 4; ++x)
                sum += raw[at + static_cast<size_t>(y) * kSeamSize + x];
        lumas.push_back(sum / (kSeamSize * kSeamSize / 4));
    }
    return lumas;
}

std::vector<int16_t> seamSound(const std::string &file)
{
    const std::vector<uint8_t> raw = seamOutputOf({"/usr/bin/ffmpeg", "-v", "error", "-i", file, "-map", "0:a:0", "-ac",
                                                   "1", "-ar", "48000", "-f", "s16le", "-"});
    std::vector<int16_t> samples(raw.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
    return samples;
}

// Largest shift (ms) of the tone against the first period-long window after the sound began,
// over the windows from 200 ms after its start to 200 ms before its end.
double seamLargestToneShift(const std::vector<int16_t> &samples)
{
    const int window = kSeamRate / kSeamTone;
    size_t begin = 0;
    while (begin < samples.size() && std::abs(static_cast<int>(samples[begin])) < 2000)
        ++begin;
    begin += static_cast<size_t>(kSeamRate / 5);
    size_t last = samples.size();
    while (last > 0 && std::abs(static_cast<int>(samples[last - 1])) < 2000)
        --last;
    const size_t end = last > static_cast<size_t>(kSeamRate / 5) ? last - kSeamRate / 5 : 0;
    const double omega = 2.0 * M_PI * kSeamTone / kSeamRate;
    double first = 0;
    bool haveFirst = false;
    double largest = 0;
    for (size_t start = begin; start + static_cast<size_t>(window) <= end; start += static_cast<size_t>(window)) {
        double in = 0;
        double quadrature = 0;
        for (size_t n = start; n < start + static_cast<size_t>(window); ++n) {
            in += samples[n] * std::cos(omega * static_cast<double>(n));
            quadrature += samples[n] * std::sin(omega * static_cast<double>(n));
        }
        const double phase = std::atan2(quadrature, in);
        if (!haveFirst) {
            first = phase;
            haveFirst = true;
            continue;
        }
        const double shift = std::abs(std::remainder(phase - first, 2.0 * M_PI)) / (2.0 * M_PI * kSeamTone) * 1000.0;
        if (shift > largest && shift >= 1.0)
            std::fprintf(stderr, "the tone moved by %.2f ms at %.3f s\n", shift, static_cast<double>(start) / kSeamRate);
        largest = std::max(largest, shift);
    }
    return largest;
}

struct SeamResult
{
    bool measured = false;
    int seams = 0;
    int faults = 0; // pictures missed or repeated, summed over the seams
    double largestShiftMs = 0;
};

// A clip looping by itself, recorded: the whole clip of 5 pictures, or (first > 0) pictures first
// to first + 4 of a clip of first + 8 between in and out points.
SeamResult seamLoops(SeamEngine &engine, const std::string &folder, int loops, int first = 0)
{
    constexpr int pictures = 5;
    // Grey steps as large as the clip's number of pictures allows
    const int step = first > 0 ? 18 : 40;
    SeamResult result;
    const std::string clip = seamClip(folder, first > 0 ? first + pictures + 3 : pictures, step);
    if (clip.empty())
        return result;
    IVideoPlayerCOM *com = engine.com;
    IZorvaneFile *file = nullptr;
    com->CreateFileW(&file);
    const std::u16string wide(clip.begin(), clip.end());
    file->OpenFile(wide.c_str());
    PLAY_PROPERTY property{};
    property.llDuration = -1;
    property.bLoop = 1;
    if (first > 0) {
        property.bUseInOut = 1;
        property.llInPoint = first * kSeamFrameMs;
        property.llOutPoint = (first + pictures) * kSeamFrameMs;
    }
    engine.showOnCanvas(file, property);
    auto status = [file] {
        int32_t value = -1;
        file->GetPlayStatus(&value);
        return value;
    };
    engine.framesUntil([&] {
        int32_t loaded = 0;
        file->IsLoaded(&loaded);
        return status() == PS_PAUSED || (loaded == 1 && status() >= PS_OPENED);
    });
    float weights[32][32] = {};
    weights[0][0] = weights[1][1] = 1.0f;
    engine.mixer->InputBindOutputStream(file, -1, weights);
    const int64_t runMs = kSeamLeadMs + static_cast<int64_t>(loops) * pictures * kSeamFrameMs;
    const std::string recording =
        engine.record(engine.canvas, runMs, folder + (first > 0 ? "/range.mp4" : "/loops.mp4"), [file] { file->Play(0); });
    if (!recording.empty()) {
        const std::vector<double> lumas = seamLumas(recording);
        std::vector<int> numbers;
        // Numbered within the range
        for (double luma : lumas)
            numbers.push_back(static_cast<int>(std::lround(luma * 219.0 / 255.0 / step)) - 1 - first);
        // From the first frame that shows the second picture on
        size_t at = 0;
        while (at < numbers.size() && numbers[at] != 1)
            ++at;
        for (size_t i = at + 1; i < numbers.size(); ++i) {
            if (numbers[i - 1] != pictures - 1 && numbers[i] == (numbers[i - 1] + 1) % pictures)
                continue;
            if (numbers[i - 1] == pictures - 1)
                ++result.seams;
            // How far the picture shown is from the one due: repeated (behind) or missed (ahead)
            if (numbers[i] != (numbers[i - 1] + 1) % pictures) {
                const int ahead = ((numbers[i] - numbers[i - 1] - 1) % pictures + pictures) % pictures;
                result.faults += std::min(ahead, pictures - ahead);
            }
        }
        result.largestShiftMs = seamLargestToneShift(seamSound(recording));
        result.measured = result.seams > 0;
    }
    engine.removeCanvas();
    engine.callWithFrames([&] { return com->RemoveFile(file); });
    file->Release();
    return result;
}

SeamResult seamSwitches(SeamEngine &engine, const std::string &folder, int switches)
{
    constexpr int pictures = 40;
    constexpr int step = 5;
    constexpr int fadeFrames = 30;
    SeamResult result;
    const std::string clip = seamClip(folder, pictures, step);
    if (clip.empty())
        return result;
    IVideoPlayerCOM *com = engine.com;
    IZorvanePlaylist *list = nullptr;
    com->CreatePlayList(&list);
    const std::u16string wide(clip.begin(), clip.end());
    for (int32_t key = 1; key <= switches + 1; ++key) {
        PLAY_PROPERTY property{};
        property.llDuration = pictures * kSeamFrameMs;
        property.iPlayTimeType = 1;
        property.llPlayCount = 1;
        int32_t value = key;
        IZorvaneFile *entry = nullptr;
        engine.callWithFrames([&] { return list->AddFile(wide.c_str(), &property, &value, &entry); });
    }
    std::vector<float> weights(32 * 32, 0.0f);
    weights[0] = weights[33] = 1.0f;
    list->BindAudioDevice(-1, weights.data());
    engine.showOnCanvas(list, PLAY_PROPERTY{});
    engine.framesUntil([&] {
        int32_t value = -2;
        list->GetPlayStatus(&value);
        return value == PS_PAUSED;
    });
    const int64_t runMs = kSeamLeadMs + static_cast<int64_t>(switches) * pictures * kSeamFrameMs + 35 * kSeamFrameMs;
    const std::string recording =
        engine.record(engine.canvas, runMs, folder + "/switches.mp4",
                      [&] { engine.callWithFrames([list] { return list->Play(0); }); });
    if (!recording.empty()) {
        const std::vector<double> lumas = seamLumas(recording);
        auto picture = [](int n) { return static_cast<double>(step) * (n + 1) * 255.0 / 219.0; };
        // The list fades in from black at its start; its first entry's last picture shows in full
        size_t last = 0;
        while (last < lumas.size() && lumas[last] < picture(pictures - 1) - picture(0) / 2)
            ++last;
        const auto start = static_cast<int>(last) - (pictures - 1);
        // The composed luma of frame f when the next entry's fade starts in frame s: the incoming
        // picture over black, the outgoing last picture over both
        auto expected = [&](int f, int s) {
            if (f < s)
                return picture(std::min(f - (s - pictures), pictures - 1));
            const int m = f - s;
            if (m >= fadeFrames)
                return picture(m % pictures);
            const double in = static_cast<double>(m) / fadeFrames;
            const double out = 1.0 - in;
            return picture(pictures - 1) * out + picture(m) * in * (1.0 - out);
        };
        for (int k = 1; k <= switches && start >= 0; ++k) {
            const int due = start + k * pictures;
            if (due + fadeFrames >= static_cast<int>(lumas.size()))
                break;
            int best = due;
            double bestError = -1;
            for (int candidate = due - 3; candidate <= due + 3; ++candidate) {
                double error = 0;
                for (int f = due - 5; f < due + fadeFrames; ++f)
                    error += std::abs(lumas[static_cast<size_t>(f)] - expected(f, candidate));
                if (bestError < 0 || error < bestError) {
                    bestError = error;
                    best = candidate;
                }
            }
            ++result.seams;
            result.faults += std::abs(best - due);
            if (best != due)
                std::fprintf(stderr, "switch %d: the fade started in frame %d, due in frame %d\n", k, best, due);
        }
        result.largestShiftMs = seamLargestToneShift(seamSound(recording));
        result.measured = result.seams > 0;
    }
    engine.removeCanvas();
    engine.callWithFrames([&] { return list->Clear(); });
    engine.callWithFrames([&] { return com->RemovePlayList(list); });
    list->Release();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    int loops = 100;
    int switches = 20;
    bool keep = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--loops")
            loops = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--switches")
            switches = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--keep")
            keep = std::atoi(argv[i + 1]) != 0;
    }
    char pattern[] = "/tmp/bench-seam-XXXXXX";
    const char *folder = mkdtemp(pattern);
    if (!folder)
        return 2;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("EGL_PLATFORM", "surfaceless", 0);
    SeamEngine engine;
    if (!engine.start()) {
        std::fprintf(stderr, "bench_seam: the engine did not start\n");
        return 2;
    }
    const SeamResult looped = seamLoops(engine, folder, loops);
    // Pictures 3 to 7 of 11: 200 ms from 120 ms, whole periods of the tone from one of them on
    const SeamResult ranged = seamLoops(engine, folder, loops, 3);
    const SeamResult switched = seamSwitches(engine, folder, switches);
    engine.stop();
    std::error_code ignored;
    if (keep)
        std::printf("recordings kept in %s\n", folder);
    else
        std::filesystem::remove_all(folder, ignored);
    std::printf("engine at %d fps, frame-stepped, recorded offline\n", kSeamFps);
    std::printf("%-10s %6s %34s %32s\n", "run", "seams", "pictures missed or repeated/seam", "largest tone shift (ms)");
    const SeamResult *results[3] = {&looped, &ranged, &switched};
    const char *names[3] = {"loops", "in-out", "switches"};
    int failed = 0;
    for (int i = 0; i < 3; ++i) {
        if (!results[i]->measured) {
            std::printf("%-10s not measured\n", names[i]);
            ++failed;
            continue;
        }
        std::printf("%-10s %6d %34.3f %32.3f\n", names[i], results[i]->seams,
                    static_cast<double>(results[i]->faults) / results[i]->seams, results[i]->largestShiftMs);
    }
    return failed ? 1 : 0;
}
