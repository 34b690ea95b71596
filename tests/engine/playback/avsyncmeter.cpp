#include "avsyncmeter.h"

#include "engine/core/ireelboxtesthooks.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvaneaudiomixer.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/playback/playbacktypes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace avsyncmeter {
namespace {

constexpr int kCanvasW = 64;
constexpr int kCanvasH = 36;
constexpr int kBeepMs = 50;
constexpr int64_t kStartUpNs = 600000000;
constexpr int64_t kStallWindowNs = 300000000;
constexpr int16_t kBeepThreshold = 16384 / 4; // a quarter of the tone's amplitude (0.5 full scale)
// One device write of the disk driver: 2048 stereo 16-bit frames
constexpr int64_t kDeviceWriteBytes = 2048 * 2 * 2;
// Growths of the file closer than this belong to one device write (a write period is 42 ms)
constexpr int64_t kSplitWriteNs = 10000000;
// A growth that no poll of either thread saw within this long (each polls every 0.25 ms): the
// pollers were held up, and the write may have happened anywhere in between
constexpr int64_t kHeldPollNs = 2000000;

int64_t avsyncNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool avsyncRunProgram(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct SizeStamp
{
    int64_t ns;
    int64_t size;
    int64_t polledNs; // a poll that still saw the shorter file began then: the growth lies in (polledNs, ns]
};

// Stats the device file on two threads until stopped; each keeps its sightings of a new length.
// A thread held up (by this machine or its host) sees a write late; the other one, on another
// processor, mostly does not, and the merged stamps take the earliest sighting.
class DeviceFilePoller
{
public:
    explicit DeviceFilePoller(const std::string &file)
        : m_file(file)
    {
        for (Poller &poller : m_pollers) {
            poller.stamps.reserve(1 << 16);
            poller.thread = std::thread([this, &poller] { loop(poller); });
            // A meter that waits its turn sees a write late: the pollers take the real-time
            // class where the system allows it (they sleep between polls, so they starve nothing)
            sched_param param{};
            param.sched_priority = sched_get_priority_min(SCHED_FIFO);
            if (pthread_setschedparam(poller.thread.native_handle(), SCHED_FIFO, &param) != 0)
                m_realtime = false;
        }
    }
    ~DeviceFilePoller() { stop(); }
    void stop()
    {
        m_stop = true;
        for (Poller &poller : m_pollers)
            if (poller.thread.joinable())
                poller.thread.join();
    }
    bool realtime() const { return m_realtime; }
    // Every length either thread saw, in order: stamped with the first sighting of that length or
    // more, and the latest poll of either thread that saw less. After stop().
    std::vector<SizeStamp> stamps() const
    {
        std::vector<int64_t> sizes;
        for (const Poller &poller : m_pollers)
            for (const SizeStamp &stamp : poller.stamps)
                sizes.push_back(stamp.size);
        std::sort(sizes.begin(), sizes.end());
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
        std::vector<SizeStamp> merged;
        std::array<size_t, 2> next{};
        for (int64_t size : sizes) {
            SizeStamp stamp{INT64_MAX, size, INT64_MIN};
            for (size_t p = 0; p < m_pollers.size(); ++p) {
                const std::vector<SizeStamp> &own = m_pollers[p].stamps;
                while (next[p] < own.size() && own[next[p]].size < size)
                    ++next[p];
                if (next[p] == own.size())
                    continue;
                stamp.ns = std::min(stamp.ns, own[next[p]].ns);
                stamp.polledNs = std::max(stamp.polledNs, own[next[p]].polledNs);
            }
            merged.push_back(stamp);
        }
        return merged;
    }

private:
    struct Poller
    {
        std::vector<SizeStamp> stamps; // written by its thread until stop()
        std::thread thread;
    };

    void loop(Poller &poller)
    {
        int64_t last = -1;
        int64_t before = avsyncNowNs();
        while (!m_stop.load()) {
            // The stat falls between the two readings of the clock
            const int64_t polled = avsyncNowNs();
            struct stat info{};
            const int64_t size = ::stat(m_file.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
            const int64_t ns = avsyncNowNs();
            if (size != last) {
                poller.stamps.push_back({ns, size, before});
                last = size;
            }
            before = polled;
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
    }

    std::string m_file;
    std::atomic<bool> m_stop{false};
    bool m_realtime = true;
    std::array<Poller, 2> m_pollers;
};

struct FrameStamp
{
    int64_t ns;
    int brightness;
    int64_t number;
};

std::vector<int16_t> avsyncReadSamples(const std::string &file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    std::vector<int16_t> samples(static_cast<size_t>(size > 0 ? size / 2 : 0));
    in.seekg(0);
    if (!samples.empty())
        in.read(reinterpret_cast<char *>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    samples.resize(static_cast<size_t>(in.gcount() / 2));
    return samples;
}

// The disk driver writes each device buffer through stdio, which can put it into the file in two
// write calls: a poll between them sees the buffer grow in two steps a fraction of a millisecond
// apart. Timed from the second step, the samples after the first would count as heard one part
// of the buffer (up to its length, mostly about half of it: ~21 ms) too early. Such steps are one
// write, heard from the first step on.
std::vector<SizeStamp> avsyncJoinSplitWrites(const std::vector<SizeStamp> &stamps)
{
    std::vector<SizeStamp> joined;
    for (const SizeStamp &stamp : stamps) {
        if (joined.size() >= 2) {
            SizeStamp &last = joined.back();
            const int64_t writeStart = joined[joined.size() - 2].size;
            if (stamp.ns - last.ns < kSplitWriteNs && stamp.size - writeStart <= kDeviceWriteBytes) {
                last.size = stamp.size;
                continue;
            }
        }
        joined.push_back(stamp);
    }
    return joined;
}

// Steady time (ns) at which the sample frame at byte position b was heard; -1 when unknown.
// pollGapNs: how long before its stamp the write may have happened.
int64_t avsyncByteTime(const std::vector<SizeStamp> &stamps, int64_t b, int64_t bytesPerSecond, int64_t *pollGapNs)
{
    for (size_t i = 1; i < stamps.size(); ++i) {
        if (stamps[i].size > b) {
            const int64_t before = stamps[i - 1].size;
            if (before > b)
                return -1;
            *pollGapNs = stamps[i].ns - stamps[i].polledNs;
            return stamps[i].ns + (b - before) * 1000000000LL / bytesPerSecond;
        }
    }
    return -1;
}

} // namespace

std::string makeClip(const std::string &folder, int seconds)
{
    const std::string path = folder + "/flash-beep-" + std::to_string(seconds) + ".mkv";
    const std::string d = std::to_string(seconds);
    // One white frame at every whole second; a 1 kHz burst of 50 ms starting at every whole second
    const std::string video = "color=c=black:s=" + std::to_string(kCanvasW) + "x" + std::to_string(kCanvasH) +
                              ":r=" + std::to_string(kFlashFps) + ":d=" + d +
                              ",drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='lt(mod(n\\," +
                              std::to_string(kFlashFps) + ")\\,1)'";
    const std::string tone = "if(lt(mod(t\\,1)\\," + std::to_string(kBeepMs / 1000.0) + ")\\,0.5*sin(2*PI*1000*t)\\,0)";
    const std::string audio = "aevalsrc=exprs=" + tone + "|" + tone + ":s=" + std::to_string(kSoundRate) + ":d=" + d;
    const bool ok = avsyncRunProgram({"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f",
                                      "lavfi", "-i", video, "-f", "lavfi", "-i", audio, "-c:v", "libx264", "-preset",
                                      "ultrafast", "-g", std::to_string(kFlashFps), "-bf", "0", "-pix_fmt", "yuv420p",
                                      "-c:a", "pcm_s16le", "-shortest", path});
    return ok ? path : std::string();
}

void summarise(Result &result)
{
    const size_t n = result.flashes.size();
    result.meanMs = result.maxAbsMs = result.driftMsPerMin = 0;
    if (n == 0)
        return;
    double sumX = 0, sumY = 0;
    for (const Flash &f : result.flashes) {
        sumX += f.pictureS / 60.0;
        sumY += f.offsetMs;
        result.maxAbsMs = std::max(result.maxAbsMs, std::fabs(f.offsetMs));
    }
    result.meanMs = sumY / static_cast<double>(n);
    const double meanX = sumX / static_cast<double>(n);
    double sxx = 0, sxy = 0;
    for (const Flash &f : result.flashes) {
        const double dx = f.pictureS / 60.0 - meanX;
        sxx += dx * dx;
        sxy += dx * (f.offsetMs - result.meanMs);
    }
    result.driftMsPerMin = sxx > 0 ? sxy / sxx : 0;
}

Result run(IVideoPlayerCOM *com, IReelboxTestHooks *hooks, const std::string &clip, const std::string &deviceFile,
           double durationS, float fps)
{
    Result result;
    if (fps > 0)
        com->SetCorrectFPS(fps);
    IZorvaneAudioMixer *mixer = nullptr;
    if (com->GetAudioMixer(&mixer) != S_OK || !mixer || mixer->OutputStreamOpen(-1) != 0) {
        result.error = "the engine's mixer did not open the disk device";
        return result;
    }
    // The clip on a canvas, the canvas on an output picture (a canvas is composed when it reaches
    // an output); the output is read back
    IZorvaneRenderTarget *canvas = nullptr;
    IZorvaneRenderTarget *output = nullptr;
    IZorvaneFile *file = nullptr;
    IZorvaneRenderItem *item = nullptr;
    IZorvaneRenderItem *outputItem = nullptr;
    const PointRect box{{{0, 0}, {double(kCanvasW), 0}, {0, double(kCanvasH)}, {double(kCanvasW), double(kCanvasH)}}};
    com->CreateRenderTarget(&canvas);
    canvas->BindCanvas();
    canvas->SetSize(kCanvasW, kCanvasH);
    com->CreateRenderTarget(&output);
    output->BindRealTexture();
    output->SetSize(kCanvasW, kCanvasH);
    com->CreateRenderItem(&outputItem);
    outputItem->SetMedia(canvas, &box, output, &box);
    com->CreateFileW(&file);
    com->CreateRenderItem(&item);
    const std::u16string wide(clip.begin(), clip.end());
    PLAY_PROPERTY property{};
    property.llDuration = -1;
    property.bLoop = 1;
    property.iPlayTimeType = 0; // loop endlessly
    property.iEndMode = 1;
    int32_t status = -1;
    bool opened = file->OpenFile(wide.c_str()) == S_OK;
    if (opened) {
        item->SetMedia(file, &box, canvas, &box);
        item->SetPlayProperty(&property);
        opened = file->Open(0) == S_OK;
    }
    for (int i = 0; opened && i < 1000; ++i) {
        file->GetPlayStatus(&status);
        if (status == PS_OPENED)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    float weights[32][32];
    std::memset(weights, 0, sizeof weights);
    weights[0][0] = weights[1][1] = 1.0f;
    if (status != PS_OPENED) {
        result.error = "the clip did not open";
    } else if (mixer->InputBindOutputStream(file, -1, weights) != 0) {
        result.error = "the clip's sound could not be bound to the device";
    }

    std::vector<FrameStamp> frames;
    std::vector<SizeStamp> sizes;
    int64_t startNs = 0;
    if (result.error.empty()) {
        frames.reserve(static_cast<size_t>(durationS * 120) + 64);
        std::vector<uint8_t> pixels(kCanvasW * kCanvasH * 4);
        DeviceFilePoller poller(deviceFile);
        startNs = avsyncNowNs();
        file->Play(0);
        const int64_t endNs = startNs + static_cast<int64_t>(durationS * 1e9);
        while (avsyncNowNs() < endNs) {
            int32_t w = 0, h = 0;
            int64_t presented = 0, number = 0;
            if (!hooks->ReadTargetFrame(output, pixels.data(), static_cast<int32_t>(pixels.size()), &w, &h,
                                        &presented, &number) ||
                w != kCanvasW || h != kCanvasH)
                continue;
            // The middle of the picture, BGRA
            int sum = 0;
            for (int y = kCanvasH / 4; y < kCanvasH * 3 / 4; ++y)
                for (int x = kCanvasW / 4; x < kCanvasW * 3 / 4; ++x)
                    sum += pixels[(static_cast<size_t>(y) * kCanvasW + x) * 4 + 1];
            const int brightness = sum / ((kCanvasH / 2) * (kCanvasW / 2));
            if (frames.empty() || frames.back().ns != presented)
                frames.push_back({presented, brightness, number});
        }
        file->Stop(0);
        poller.stop();
        result.meterRealtime = poller.realtime();
        sizes = avsyncJoinSplitWrites(poller.stamps());
    }
    mixer->InputCancelBind(file);
    file->Close();
    com->RemoveFile(file);
    com->RemoveRenderItem(item);
    com->RemoveRenderItem(outputItem);
    com->RemoveRenderTarget(output);
    com->RemoveRenderTarget(canvas);
    item->Release();
    outputItem->Release();
    file->Release();
    output->Release();
    canvas->Release();
    mixer->OutputStreamClose(-1);
    if (!result.error.empty())
        return result;

    result.framesRead = static_cast<int>(frames.size());
    // Picture: the first frame of each flash
    std::vector<int64_t> flashNs;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].brightness > 128 && frames[i - 1].brightness <= 128) {
            // Only an onset seen frame by frame: when this reader missed the frame before, the
            // flash may have begun on the missed one
            if (frames[i].number == frames[i - 1].number + 1)
                flashNs.push_back(frames[i].ns);
            else
                ++result.unsureFlashes;
        }
    }
    result.pictureFlashes = static_cast<int>(flashNs.size());
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i - 1].ns - startNs >= kStartUpNs)
            result.longestFrameMs = std::max(result.longestFrameMs, double(frames[i].ns - frames[i - 1].ns) / 1e6);
    if (frames.size() > 1 && frames.back().ns > frames.front().ns)
        result.engineFps = double(frames.back().number - frames.front().number) * 1e9 /
                           double(frames.back().ns - frames.front().ns);

    // Sound: the first loud sample after at least half a second of quiet
    const std::vector<int16_t> samples = avsyncReadSamples(deviceFile);
    constexpr int channels = 2;
    const int64_t bytesPerSecond = int64_t(kSoundRate) * channels * 2;
    std::vector<int64_t> beepNs;
    std::vector<int64_t> beepGapNs;
    int64_t lastLoud = -kSoundRate;
    for (size_t i = 0; i + 1 < samples.size(); i += channels) {
        const int64_t frame = static_cast<int64_t>(i / channels);
        if (std::abs(int(samples[i])) > kBeepThreshold) {
            if (frame - lastLoud > kSoundRate / 2) {
                int64_t gap = 0;
                const int64_t ns = avsyncByteTime(sizes, frame * channels * 2, bytesPerSecond, &gap);
                if (ns > 0) {
                    beepNs.push_back(ns);
                    beepGapNs.push_back(gap);
                }
            }
            lastLoud = frame;
        }
    }
    result.soundBeeps = static_cast<int>(beepNs.size());
    // Device pace: bytes written per second over the run
    if (sizes.size() > 2) {
        const SizeStamp &a = sizes[1];
        const SizeStamp &b = sizes.back();
        if (b.ns > a.ns)
            result.deviceRate = double(b.size - a.size) * 1e9 / double(b.ns - a.ns);
    }
    // Usual time between presented frames
    int64_t medianPeriodNs = 0;
    {
        std::vector<int64_t> periods;
        for (size_t i = 1; i < frames.size(); ++i)
            if (frames[i].number == frames[i - 1].number + 1)
                periods.push_back(frames[i].ns - frames[i - 1].ns);
        if (!periods.empty()) {
            std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
            medianPeriodNs = periods[periods.size() / 2];
        }
    }
    result.medianFrameMs = double(medianPeriodNs) / 1e6;
    // Frames presented over 2 ms later than the usual period after the one before
    for (size_t i = 1; i < frames.size(); ++i)
        if (medianPeriodNs > 0 && frames[i].number == frames[i - 1].number + 1 &&
            frames[i].ns - frames[i - 1].ns > medianPeriodNs + 2000000)
            ++result.lateFrames;
    // Pairs: each flash with the nearest beep within 400 ms
    for (int64_t picture : flashNs) {
        // The start: the first picture is shown as soon as it is decoded, the sound joins on the clock
        if (picture - startNs < kStartUpNs)
            continue;
        int64_t best = -1;
        size_t bestIndex = 0;
        for (size_t b = 0; b < beepNs.size(); ++b) {
            if (best < 0 || std::llabs(beepNs[b] - picture) < std::llabs(best - picture)) {
                best = beepNs[b];
                bestIndex = b;
            }
        }
        if (best < 0 || std::llabs(best - picture) > 400000000LL)
            continue;
        Flash f;
        f.soundUnsure = beepGapNs[bestIndex] > kHeldPollNs;
        f.soundGapMs = double(beepGapNs[bestIndex]) / 1e6;
        // A frame that came late by more than two periods shortly before: the engine was held up
        for (size_t i = 1; i < frames.size(); ++i) {
            if (frames[i].ns > picture)
                break;
            if (frames[i].ns > picture - kStallWindowNs && frames[i].ns - frames[i - 1].ns > 3 * medianPeriodNs &&
                frames[i].number == frames[i - 1].number + 1)
                f.afterStall = true;
        }
        f.pictureS = double(picture - startNs) / 1e9;
        f.soundS = double(best - startNs) / 1e9;
        f.offsetMs = double(best - picture) / 1e6;
        result.flashes.push_back(f);
    }
    summarise(result);
    return result;
}

} // namespace avsyncmeter
