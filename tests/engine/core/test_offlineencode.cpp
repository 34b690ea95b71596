// Frame-stepped recordings into MP4 files. A program on a canvas shows a
// list of clips made by the ffmpeg program (each frame carrying its number in its colour, each
// clip with a tone of its own), the engine's output records a length shorter than the list, and
// the file is read back with ffprobe and ffmpeg: frame count, pictures at their frame index, the
// sound stream's length and tones, the end event, and the clock running free afterwards. A file
// looping 100 times is recorded and its tone checked for breaks at the seams.

#include "captureengine.h"

#include "engine/core/cencodedriver.h"
#include "engine/core/cengineclock.h"
#include "engine/core/cplaylist.h"
#include "engine/core/cprogramlistrender.h"
#include "engine/core/ctextconv.h"
#include "engine/core/izorvaneaudiomixer.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneoutput.h"
#include "engine/core/izorvaneplaylist.h"
#include "engine/core/izorvaneprogram.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/playback/playbacktypes.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kOfflineWidth = 160;
constexpr int kOfflineHeight = 90;
constexpr int kOfflineFps = 25;
constexpr int64_t kOfflineFrameMs = 1000 / kOfflineFps;
// The program starts this far into the recording: the first frames show the paused list
constexpr int64_t kOfflineLeadMs = 400;
constexpr int64_t kOfflineFirstMs = 1000;
constexpr int64_t kOfflineSecondMs = 2000;
// The whole first entry and 1.6 s of the second one
constexpr int64_t kOfflineRunMs = kOfflineLeadMs + kOfflineFirstMs + 1600;

std::string offlineEnv(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

void offlineRestoreEnv(const char *name, const std::string &value)
{
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

bool offlineRun(const QString &program, const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return false;
    if (out)
        *out = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Sign changes of a mono signal per second over [fromMs, toMs): twice its frequency.
double offlineFrequency(const std::vector<int16_t> &samples, int rate, int64_t fromMs, int64_t toMs)
{
    const auto from = static_cast<size_t>(fromMs * rate / 1000);
    const auto to = std::min(samples.size(), static_cast<size_t>(toMs * rate / 1000));
    if (to <= from + 1)
        return 0.0;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    return crossings / 2.0 / (static_cast<double>(to - from) / rate);
}

// Loudest absolute sample over [fromMs, toMs).
int offlinePeak(const std::vector<int16_t> &samples, int rate, int64_t fromMs, int64_t toMs)
{
    const auto from = static_cast<size_t>(fromMs * rate / 1000);
    const auto to = std::min(samples.size(), static_cast<size_t>(toMs * rate / 1000));
    int peak = 0;
    for (size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

// Where a tone of the given frequency stands against one that runs on without a break: for each
// period-long window over [fromMs, toMs) the phase of the tone, turned into the time (ms) by which
// the sound has moved against the first window; also the weakest window's level against the
// strongest's.
struct OfflineToneShift
{
    double largestMs = 0;   // largest |shift|
    double atMs = 0;        // where it was found
    double weakest = 0;     // weakest window's level / strongest's
};

OfflineToneShift offlineToneShift(const std::vector<int16_t> &samples, int rate, int frequency, int64_t fromMs,
                                  int64_t toMs)
{
    OfflineToneShift shift;
    const int window = rate / frequency;
    const double omega = 2.0 * M_PI * frequency / rate;
    double first = 0;
    bool haveFirst = false;
    double strongest = 0;
    double weakest = 1e300;
    for (auto start = static_cast<size_t>(fromMs * rate / 1000);
         start + static_cast<size_t>(window) <= std::min(samples.size(), static_cast<size_t>(toMs * rate / 1000));
         start += static_cast<size_t>(window)) {
        double in = 0;
        double quadrature = 0;
        for (size_t n = start; n < start + static_cast<size_t>(window); ++n) {
            in += samples[n] * std::cos(omega * static_cast<double>(n));
            quadrature += samples[n] * std::sin(omega * static_cast<double>(n));
        }
        const double level = std::hypot(in, quadrature);
        strongest = std::max(strongest, level);
        weakest = std::min(weakest, level);
        const double phase = std::atan2(quadrature, in);
        if (!haveFirst) {
            first = phase;
            haveFirst = true;
            continue;
        }
        const double turned = std::remainder(phase - first, 2.0 * M_PI);
        const double ms = turned / (2.0 * M_PI * frequency) * 1000.0;
        if (std::abs(ms) > std::abs(shift.largestMs)) {
            shift.largestMs = ms;
            shift.atMs = static_cast<double>(start) * 1000.0 / rate;
        }
    }
    shift.weakest = strongest > 0 ? weakest / strongest : 0;
    return shift;
}

struct OfflinePixel
{
    int r;
    int g;
    int b;
};

} // namespace

class OfflineEncode : public CaptureEngineTest
{
protected:
    void SetUp() override
    {
        // The sound device is SDL's silent driver (a recording plays nothing on the devices),
        // chosen before the engine's mixer starts SDL's sound
        savedDriver = offlineEnv("SDL_AUDIODRIVER");
        while (SDL_WasInit(SDL_INIT_AUDIO))
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        CaptureEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(com->GetAudioMixer(&mixer), S_OK);
        ASSERT_NE(mixer, nullptr);
        int32_t devices = 0;
        ASSERT_EQ(mixer->GetDeviceCount(&devices), 0);
        ASSERT_GE(devices, 1);
        ASSERT_EQ(mixer->OutputStreamOpen(-1), 0);
        streamOpen = true;
    }

    void TearDown() override
    {
        if (com) {
            if (program) {
                callWithFrames([this] { return com->RemoveProgram(program); });
                program->Release();
                program = nullptr;
            }
            if (list) {
                callWithFrames([this] { return list->Clear(); });
                callWithFrames([this] { return com->RemovePlayList(list); });
                list->Release();
                list = nullptr;
            }
            if (loopFile) {
                callWithFrames([this] { return com->RemoveFile(loopFile); });
                loopFile->Release();
                loopFile = nullptr;
            }
            if (output) {
                callWithFrames([this] { return com->RemoveOutput2(output); });
                output->Release();
                output = nullptr;
            }
            if (streamOpen)
                callWithFrames([this] { return mixer->OutputStreamClose(-1); });
        }
        CaptureEngineTest::TearDown();
        while (SDL_WasInit(SDL_INIT_AUDIO))
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        offlineRestoreEnv("SDL_AUDIODRIVER", savedDriver);
    }

    // A clip whose frame n is red 255, green 10 n (entry "red") or blue 255, green 10 (n mod 25)
    // (entry "blue"), with a sine tone of the given frequency.
    std::string makeClip(const std::string &name, bool red, int64_t ms, int frequency)
    {
        const std::string path = tempPath(name);
        const QString seconds = QString::number(static_cast<double>(ms) / 1000.0, 'f', 3);
        const QString picture =
            QStringLiteral("color=c=black:s=64x48:r=25:d=%1,format=rgb24,geq=r='%2':g='%3':b='%4'")
                .arg(seconds, red ? QStringLiteral("255") : QStringLiteral("0"),
                     red ? QStringLiteral("10*N") : QStringLiteral("10*mod(N\\,25)"),
                     red ? QStringLiteral("0") : QStringLiteral("255"));
        const QString tone = QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2").arg(frequency).arg(seconds);
        const bool made = offlineRun(
            QStringLiteral("/usr/bin/ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
             QStringLiteral("lavfi"), QStringLiteral("-i"), picture, QStringLiteral("-f"), QStringLiteral("lavfi"),
             QStringLiteral("-i"), tone, QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-g"),
             QStringLiteral("5"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"),
             QStringLiteral("aac"), QStringLiteral("-ac"), QStringLiteral("2"), QString::fromStdString(path)});
        return made ? path : std::string();
    }

    void addEntry(int32_t key, const std::string &path, int64_t duration)
    {
        PLAY_PROPERTY property{};
        property.iPlayTimeType = 1;
        property.llDuration = duration;
        property.llPlayCount = 1;
        int32_t value = key;
        IZorvaneFile *file = nullptr;
        const std::u16string wide = CTextConv::toUtf16(path.c_str());
        EXPECT_EQ(callWithFrames([&] { return list->AddFile(wide.c_str(), &property, &value, &file); }), S_OK);
        EXPECT_NE(file, nullptr);
    }

    // An output that records the canvas and the device's sound offline into file for runMs.
    void prepareRecording(IZorvaneRenderTarget *canvas, int64_t runMs, const std::string &file, int32_t kbps)
    {
        const PointRect whole = box(0, 0, kOfflineWidth, kOfflineHeight);
        ASSERT_EQ(com->CreateOutput2(&output), S_OK);
        IZorvaneRenderObject *inputs[1] = {canvas};
        ASSERT_EQ(output->SetVideoInput(inputs, &whole, nullptr, 1), S_OK);
        ASSERT_EQ(output->SetVideoEncodeParam(28, kOfflineWidth, kOfflineHeight, kOfflineFps, kbps), S_OK);
        ASSERT_EQ(output->SetAudioCaptureDeviceIndex(-1), S_OK);
        ASSERT_EQ(output->SetEncodeDuration(static_cast<int32_t>(runMs)), S_OK);
        ASSERT_EQ(output->SetOutputUrl(CTextConv::toUtf16(file.c_str()).c_str()), S_OK);
        runFrames(1);
    }

    // Waits until the file is loaded and binds its sound to the device, left to left, right to right.
    void bindLoadedFile()
    {
        auto status = [this] {
            int32_t value = -1;
            loopFile->GetPlayStatus(&value);
            return value;
        };
        ASSERT_TRUE(framesUntil([&] {
            int32_t loaded = 0;
            loopFile->IsLoaded(&loaded);
            return status() == PS_PAUSED || (loaded == 1 && status() >= PS_OPENED);
        }));
        float weights[32][32] = {};
        weights[0][0] = 1.0f;
        weights[1][1] = 1.0f;
        ASSERT_EQ(mixer->InputBindOutputStream(loopFile, -1, weights), 0);
    }

    int32_t listState()
    {
        int32_t state = -2;
        list->GetPlayStatus(&state);
        return state;
    }

    // Frames with a short real pause for the decoders until the condition holds.
    bool framesUntil(const std::function<bool()> &condition, int maxFrames = 400)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition())
                return true;
            runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return condition();
    }

    // The centre pixel of every decoded frame of the file's picture stream.
    std::vector<OfflinePixel> decodedCentres(const std::string &file)
    {
        QByteArray raw;
        const bool decoded = offlineRun(
            QStringLiteral("/usr/bin/ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), QString::fromStdString(file),
             QStringLiteral("-map"), QStringLiteral("0:v:0"), QStringLiteral("-vsync"), QStringLiteral("passthrough"),
             QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
             QStringLiteral("-")},
            &raw);
        std::vector<OfflinePixel> centres;
        if (!decoded)
            return centres;
        const size_t frameBytes = static_cast<size_t>(kOfflineWidth) * kOfflineHeight * 3;
        const size_t at = (static_cast<size_t>(kOfflineHeight / 2) * kOfflineWidth + kOfflineWidth / 2) * 3;
        for (size_t offset = 0; offset + frameBytes <= static_cast<size_t>(raw.size()); offset += frameBytes) {
            const auto *p = reinterpret_cast<const uint8_t *>(raw.constData() + offset + at);
            centres.push_back(OfflinePixel{p[0], p[1], p[2]});
        }
        return centres;
    }

    // The file's sound, mixed down to one channel at 48 kHz.
    std::vector<int16_t> decodedSound(const std::string &file)
    {
        QByteArray raw;
        const bool decoded = offlineRun(
            QStringLiteral("/usr/bin/ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), QString::fromStdString(file),
             QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-ac"), QStringLiteral("1"),
             QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-f"), QStringLiteral("s16le"),
             QStringLiteral("-")},
            &raw);
        std::vector<int16_t> samples;
        if (!decoded)
            return samples;
        samples.resize(static_cast<size_t>(raw.size()) / 2);
        std::memcpy(samples.data(), raw.constData(), samples.size() * 2);
        return samples;
    }

    QString probe(const std::string &file, const QString &stream, const QString &entries)
    {
        QByteArray out;
        offlineRun(QStringLiteral("/usr/bin/ffprobe"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), stream,
                    QStringLiteral("-count_frames"), QStringLiteral("-show_entries"), entries, QStringLiteral("-of"),
                    QStringLiteral("default=nw=1"), QString::fromStdString(file)},
                   &out);
        return QString::fromUtf8(out);
    }

    static QString probeValue(const QString &text, const QString &key)
    {
        return text.section(key + QLatin1Char('='), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
    }

    IZorvaneAudioMixer *mixer = nullptr;
    IZorvaneFile *loopFile = nullptr;
    bool streamOpen = false;
    IZorvaneProgram *program = nullptr;
    IZorvanePlaylist *list = nullptr;
    IZorvaneOutput *output = nullptr;
    std::string savedDriver;
};

TEST_F(OfflineEncode, PartOfAPlaylistIsRecordedFrameByFrameWithItsPicturesAndTones)
{
    const std::string first = makeClip("first.mp4", true, kOfflineFirstMs, 440);
    const std::string second = makeClip("second.mp4", false, kOfflineSecondMs, 1000);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());

    // The program's canvas, also shown on a real texture so that it is composed before the run
    IZorvaneRenderTarget *canvas = newTarget(2, kOfflineWidth, kOfflineHeight);
    IZorvaneRenderTarget *screen = newTarget(3, kOfflineWidth, kOfflineHeight);
    const PointRect whole = box(0, 0, kOfflineWidth, kOfflineHeight);
    newItem(canvas, whole, screen, whole);

    ASSERT_EQ(com->CreatePlayList(&list), S_OK);
    addEntry(1, first, kOfflineFirstMs);
    addEntry(2, second, kOfflineSecondMs);
    // Both entries are heard on the device: left to left, right to right
    std::vector<float> weights(32 * 32, 0.0f);
    weights[0] = 1.0f;
    weights[33] = 1.0f;
    ASSERT_EQ(list->BindAudioDevice(-1, weights.data()), S_OK);

    ASSERT_EQ(com->CreateProgram(&program), S_OK);
    // The item leaves the engine's own lists for the program's, as the application hands it over
    IZorvaneRenderItem *item = newItem(list, whole, canvas, whole);
    ASSERT_EQ(callWithFrames([&] { return com->RemoveRenderItem(item); }), S_OK);
    ASSERT_EQ(program->AddRenderItem(item), S_OK);
    // The list opens its first entry, pauses on its first picture and fades it in
    ASSERT_TRUE(framesUntil([this] { return listState() == PS_PAUSED; })) << listState();
    runFrames(40);

    const std::string file = tempPath("recording.mp4");
    ASSERT_NO_FATAL_FAILURE(prepareRecording(canvas, kOfflineRunMs, file, 800));

    ASSERT_EQ(callWithFrames([this] { return com->StartEncode(ET_OFFLINE); }), S_OK);
    ASSERT_TRUE(engine->encodeDriver()->frameStepped());
    // The run's clock restarted at 0; the program starts a few frames into it
    ASSERT_LT(CEngineClock::GetRenderClock(), kOfflineLeadMs);
    ASSERT_EQ(program->Play(kOfflineLeadMs), S_OK);

    // The run ends after its frames on the stepped clock, whatever the wall clock does
    for (int i = 0; i < 400 && engine->encodeDriver()->encoding(); ++i)
        runFrames(1);
    ASSERT_FALSE(engine->encodeDriver()->encoding());
    ASSERT_TRUE(callback.waitForStatus([](const EnginePlayStatus &s) { return s.category == PSC_ENCODE && s.kind == 22; }));
    size_t ends = 0;
    for (const EnginePlayStatus &status : encodeStatuses())
        ends += status.kind == 22 ? 1 : 0;
    EXPECT_EQ(ends, 1u);

    // The engine's clock runs free again
    runFrames(3);
    EXPECT_GT(CEngineClock::GetRenderClock(), 1700000000000LL);
    EXPECT_FALSE(engine->encodeDriver()->frameStepped());

    // Every frame of the run, none more
    const int frameCount = static_cast<int>(kOfflineRunMs / kOfflineFrameMs);
    const QString video = probe(file, QStringLiteral("v:0"), QStringLiteral("stream=codec_name,width,height,nb_read_frames"));
    EXPECT_EQ(probeValue(video, QStringLiteral("codec_name")), QStringLiteral("h264")) << video.toStdString();
    EXPECT_EQ(probeValue(video, QStringLiteral("nb_read_frames")).toInt(), frameCount) << video.toStdString();

    const std::vector<OfflinePixel> centres = decodedCentres(file);
    ASSERT_EQ(static_cast<int>(centres.size()), frameCount);
    std::string trace;
    for (size_t i = 0; i < centres.size(); ++i)
        trace += std::to_string(i) + ":" + std::to_string(centres[i].r) + "," + std::to_string(centres[i].g) + "," +
                 std::to_string(centres[i].b) + " ";
    const int leadFrames = static_cast<int>(kOfflineLeadMs / kOfflineFrameMs);
    const int firstFrames = static_cast<int>(kOfflineFirstMs / kOfflineFrameMs);
    auto near = [](const OfflinePixel &p, int r, int g, int b) {
        return std::abs(p.r - r) <= 12 && std::abs(p.g - g) <= 6 && std::abs(p.b - b) <= 12;
    };
    // Before the program plays: the paused first picture of the first entry
    for (int i = 0; i < leadFrames; ++i)
        EXPECT_TRUE(near(centres[i], 255, 0, 0)) << i << " " << trace;
    // The first entry, picture by picture
    for (int n = 0; n < firstFrames; ++n)
        EXPECT_TRUE(near(centres[leadFrames + n], 255, 10 * n, 0)) << n << " " << trace;
    // The second entry's first picture follows in the frame right after the last picture of the
    // first, and the cross-fade starts in that frame: the first entry's last picture fades out over
    // 30 frames while the second one fades in from its first picture; then the second one shows
    // alone, picture by picture
    auto expected = [](int i, int switchAt) {
        if (i < switchAt)
            return OfflinePixel{255, 240, 0};
        const int n = i - switchAt;
        const int green = 10 * (n % 25);
        if (n >= 30)
            return OfflinePixel{0, green, 255};
        const double in = n / 30.0;
        const double out = 1.0 - in;
        // The incoming entry over black, the outgoing one over both
        return OfflinePixel{static_cast<int>(std::lround(255 * out)),
                            static_cast<int>(std::lround(240 * out + green * in * (1.0 - out))),
                            static_cast<int>(std::lround(255 * in * (1.0 - out)))};
    };
    const int endFrame = leadFrames + firstFrames;
    int switchFrame = endFrame;
    long bestError = -1;
    for (int candidate = endFrame - 2; candidate <= endFrame + 4; ++candidate) {
        long error = 0;
        for (int i = endFrame - 2; i < frameCount; ++i) {
            const OfflinePixel want = expected(i, candidate);
            error += std::abs(centres[i].r - want.r) + std::abs(centres[i].g - want.g) + std::abs(centres[i].b - want.b);
        }
        if (bestError < 0 || error < bestError) {
            bestError = error;
            switchFrame = candidate;
        }
    }
    EXPECT_EQ(switchFrame, endFrame) << trace;
    for (int i = endFrame; i < frameCount; ++i) {
        const OfflinePixel want = expected(i, switchFrame);
        EXPECT_TRUE(std::abs(centres[i].r - want.r) <= 12 && std::abs(centres[i].g - want.g) <= 10 &&
                    std::abs(centres[i].b - want.b) <= 12)
            << i << " wants " << want.r << "," << want.g << "," << want.b << " " << trace;
    }

    // The sound: as long as the run, silent until the program plays, then each entry's tone
    const QString sound = probe(file, QStringLiteral("a:0"), QStringLiteral("stream=codec_name,duration"));
    EXPECT_EQ(probeValue(sound, QStringLiteral("codec_name")), QStringLiteral("mp3")) << sound.toStdString();
    const double seconds = probeValue(sound, QStringLiteral("duration")).toDouble();
    EXPECT_NEAR(seconds, kOfflineRunMs / 1000.0, 0.1) << sound.toStdString();
    const std::vector<int16_t> samples = decodedSound(file);
    const int rate = 48000;
    std::string windows;
    for (int64_t ms = 0; ms < kOfflineRunMs; ms += 100)
        windows += std::to_string(ms) + ":" + std::to_string(offlinePeak(samples, rate, ms, ms + 100)) + "/" +
                   std::to_string(static_cast<int>(offlineFrequency(samples, rate, ms, ms + 100))) + " ";
    SCOPED_TRACE(windows);
    EXPECT_NEAR(static_cast<double>(samples.size()) / rate, kOfflineRunMs / 1000.0, 0.1);
    // Silent until the program plays (within one block of the mixer, 2048 samples), then the
    // first entry's tone for its length, then the second entry's from its first frame on
    const int64_t block = 2048 * 1000 / rate + 1;
    EXPECT_LT(offlinePeak(samples, rate, 0, kOfflineLeadMs - block), 300);
    const int64_t firstFrom = kOfflineLeadMs + block;
    const int64_t firstTo = kOfflineLeadMs + kOfflineFirstMs - block;
    EXPECT_GT(offlinePeak(samples, rate, firstFrom, firstTo), 2000);
    EXPECT_NEAR(offlineFrequency(samples, rate, firstFrom, firstTo), 440.0, 15.0);
    const int64_t secondFrom = switchFrame * kOfflineFrameMs + block;
    const int64_t secondTo = kOfflineRunMs - block;
    EXPECT_GT(offlinePeak(samples, rate, secondFrom, secondTo), 2000);
    EXPECT_NEAR(offlineFrequency(samples, rate, secondFrom, secondTo), 1000.0, 30.0);
}

// A file that loops by itself (whole, or between in and out points), recorded frame by frame: its
// sound on the mixed output (the recording's sound track) runs on across every seam as one
// unbroken tone, with nothing left out, doubled or inserted. The pass holds whole periods of the
// tone and begins at one, so the passes join into one unbroken tone.
class OfflineLoopTone : public OfflineEncode
{
protected:
    void recordLoopingTone(int64_t clipMs, int64_t inMs, int64_t outMs);
};

void OfflineLoopTone::recordLoopingTone(int64_t clipMs, int64_t inMs, int64_t outMs)
{
    constexpr int loops = 100;
    constexpr int tone = 100;
    const bool inOut = outMs > inMs;
    const int64_t passMs = inOut ? outMs - inMs : clipMs;
    const int64_t runMs = kOfflineLeadMs + passMs * loops;
    const std::string clip = tempPath("loop.mkv");
    const QString seconds = QString::number(static_cast<double>(clipMs) / 1000.0, 'f', 3);
    ASSERT_TRUE(offlineRun(
        QStringLiteral("/usr/bin/ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
         QStringLiteral("-i"), QStringLiteral("color=c=gray:s=64x48:r=25:d=%1").arg(seconds), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2").arg(tone).arg(seconds),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
         QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), QStringLiteral("-ac"), QStringLiteral("2"),
         QString::fromStdString(clip)}));

    IZorvaneRenderTarget *canvas = newTarget(2, kOfflineWidth, kOfflineHeight);
    IZorvaneRenderTarget *screen = newTarget(3, kOfflineWidth, kOfflineHeight);
    const PointRect whole = box(0, 0, kOfflineWidth, kOfflineHeight);
    newItem(canvas, whole, screen, whole);
    ASSERT_EQ(com->CreateFileW(&loopFile), S_OK);
    const std::u16string wide = CTextConv::toUtf16(clip.c_str());
    ASSERT_EQ(loopFile->OpenFile(wide.c_str()), S_OK);
    IZorvaneRenderItem *item = newItem(loopFile, whole, canvas, whole);
    PLAY_PROPERTY property{};
    property.llDuration = -1;
    property.bLoop = 1;
    property.iPlayTimeType = 0;
    property.bUseInOut = inOut ? 1 : 0;
    property.llInPoint = inOut ? inMs : 0;
    property.llOutPoint = inOut ? outMs : 0;
    item->SetPlayProperty(&property);
    ASSERT_NO_FATAL_FAILURE(bindLoadedFile());

    const std::string file = tempPath("loops.mp4");
    ASSERT_NO_FATAL_FAILURE(prepareRecording(canvas, runMs, file, 800));
    ASSERT_EQ(callWithFrames([this] { return com->StartEncode(ET_OFFLINE); }), S_OK);
    ASSERT_EQ(loopFile->Play(0), S_OK);
    for (int i = 0; i < 2 * static_cast<int>(runMs / kOfflineFrameMs) && engine->encodeDriver()->encoding(); ++i)
        runFrames(1);
    ASSERT_FALSE(engine->encodeDriver()->encoding());

    const std::vector<int16_t> samples = decodedSound(file);
    const int rate = 48000;
    ASSERT_NEAR(static_cast<double>(samples.size()) / rate, runMs / 1000.0, 0.1);
    // From the first loud window on, past the mixer's fade-in, to shortly before the end
    int64_t soundFrom = -1;
    for (int64_t ms = 0; ms < runMs && soundFrom < 0; ms += 10)
        if (offlinePeak(samples, rate, ms, ms + 10) > 2000)
            soundFrom = ms;
    ASSERT_GE(soundFrom, 0) << "the tone was never heard";
    const int64_t from = soundFrom + 200;
    const int64_t to = runMs - 200;
    ASSERT_GT(to - from, passMs * (loops - 10)) << "the sound started at " << soundFrom << " ms";
    const OfflineToneShift shift = offlineToneShift(samples, rate, tone, from, to);
    EXPECT_LT(std::abs(shift.largestMs), 1.0) << "the tone moved by " << shift.largestMs << " ms at " << shift.atMs
                                              << " ms of the recording";
    EXPECT_GT(shift.weakest, 0.9) << "a window of the tone lost its level";
}

TEST_F(OfflineLoopTone, AWholeFileLoopsSoundRunsOnAcrossEverySeamOfTheMixedOutput)
{
    recordLoopingTone(80, 0, 0);
}

TEST_F(OfflineLoopTone, InAndOutPointsLoopWithTheirSoundRunningOnAcrossEverySeam)
{
    // Pictures 1 and 2 of 5, eight periods of the tone from the fourth on
    recordLoopingTone(200, 40, 120);
}

// A playlist recorded frame by frame, shown straight on a canvas or through a program: each
// entry's first picture follows in the frame after the last picture of the entry before, where the
// cross-fade starts, and the entries' tones (whole periods of one tone, PCM) join into one unbroken
// tone, with nothing left out, doubled or inserted at the switches.
class OfflineSwitchTone : public OfflineEncode
{
protected:
    void recordSwitches(bool inProgram);
};

void OfflineSwitchTone::recordSwitches(bool inProgram)
{
    constexpr int pictures = 40;
    constexpr int entries = 3;
    constexpr int fadeFrames = 30;
    constexpr int step = 5;
    constexpr int tone = 100;
    const int64_t entryMs = pictures * kOfflineFrameMs;
    const int64_t runMs = kOfflineLeadMs + entries * entryMs;
    // Picture n at luma 16 + step (n + 1), the tone in PCM
    const std::string clip = tempPath("numbered.mkv");
    const QString seconds = QString::number(static_cast<double>(entryMs) / 1000.0, 'f', 3);
    ASSERT_TRUE(offlineRun(
        QStringLiteral("/usr/bin/ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
         QStringLiteral("-i"),
         QStringLiteral("color=c=black:s=64x48:r=25:d=%1,format=yuv420p,geq=lum='16+%2*(N+1)':cb=128:cr=128")
             .arg(seconds)
             .arg(step),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2").arg(tone).arg(seconds), QStringLiteral("-c:v"),
         QStringLiteral("libx264"), QStringLiteral("-qp"), QStringLiteral("0"), QStringLiteral("-g"), QStringLiteral("5"),
         QStringLiteral("-bf"), QStringLiteral("0"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
         QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), QStringLiteral("-ac"), QStringLiteral("2"),
         QString::fromStdString(clip)}));

    IZorvaneRenderTarget *canvas = newTarget(2, kOfflineWidth, kOfflineHeight);
    IZorvaneRenderTarget *screen = newTarget(3, kOfflineWidth, kOfflineHeight);
    const PointRect whole = box(0, 0, kOfflineWidth, kOfflineHeight);
    newItem(canvas, whole, screen, whole);
    ASSERT_EQ(com->CreatePlayList(&list), S_OK);
    for (int32_t key = 1; key <= entries; ++key)
        addEntry(key, clip, entryMs);
    std::vector<float> weights(32 * 32, 0.0f);
    weights[0] = 1.0f;
    weights[33] = 1.0f;
    ASSERT_EQ(list->BindAudioDevice(-1, weights.data()), S_OK);
    IZorvaneRenderItem *item = newItem(list, whole, canvas, whole);
    if (inProgram) {
        ASSERT_EQ(com->CreateProgram(&program), S_OK);
        ASSERT_EQ(callWithFrames([&] { return com->RemoveRenderItem(item); }), S_OK);
        ASSERT_EQ(program->AddRenderItem(item), S_OK);
    }
    ASSERT_TRUE(framesUntil([this] { return listState() == PS_PAUSED; })) << listState();

    const std::string file = tempPath("switches.mp4");
    ASSERT_NO_FATAL_FAILURE(prepareRecording(canvas, runMs, file, 2000));
    ASSERT_EQ(callWithFrames([this] { return com->StartEncode(ET_OFFLINE); }), S_OK);
    if (inProgram)
        ASSERT_EQ(program->Play(kOfflineLeadMs), S_OK);
    else
        ASSERT_EQ(callWithFrames([this] { return list->Play(0); }), S_OK);
    for (int i = 0; i < 3 * static_cast<int>(runMs / kOfflineFrameMs) && engine->encodeDriver()->encoding(); ++i)
        runFrames(1);
    ASSERT_FALSE(engine->encodeDriver()->encoding());

    // The grey of every frame, as the picture number it shows in full
    const std::vector<OfflinePixel> centres = decodedCentres(file);
    ASSERT_GE(centres.size(), static_cast<size_t>(runMs / kOfflineFrameMs - 1));
    auto grey = [](int n) { return static_cast<double>(step) * (n + 1) * 255.0 / 219.0; };
    std::string trace;
    for (size_t i = 0; i < centres.size(); ++i)
        trace += std::to_string(i) + ":" + std::to_string(centres[i].g) + " ";
    // The first entry's last picture in full; the entry began pictures - 1 frames before
    int last = 0;
    while (last < static_cast<int>(centres.size()) && centres[static_cast<size_t>(last)].g < grey(pictures - 1) - grey(0) / 2)
        ++last;
    const int start = last - (pictures - 1);
    ASSERT_GT(start, 0) << trace;
    // Frame f while the next entry's cross-fade starts in frame s: the incoming picture over
    // black, the outgoing last picture over both
    auto expected = [&](int f, int s) {
        if (f < s)
            return grey(std::min(f - (s - pictures), pictures - 1));
        const int m = f - s;
        if (m >= fadeFrames)
            return grey(m % pictures);
        const double in = static_cast<double>(m) / fadeFrames;
        const double out = 1.0 - in;
        return grey(pictures - 1) * out + grey(m) * in * (1.0 - out);
    };
    for (int k = 1; k < entries; ++k) {
        const int due = start + k * pictures;
        ASSERT_LT(due + fadeFrames, static_cast<int>(centres.size())) << trace;
        int best = due;
        double bestError = -1;
        for (int candidate = due - 3; candidate <= due + 3; ++candidate) {
            double error = 0;
            for (int f = due - 5; f < due + fadeFrames; ++f)
                error += std::abs(centres[static_cast<size_t>(f)].g - expected(f, candidate));
            if (bestError < 0 || error < bestError) {
                bestError = error;
                best = candidate;
            }
        }
        EXPECT_EQ(best, due) << "switch " << k << ": " << trace;
        // The outgoing entry's last picture, then the fade's first frames from the incoming one's first
        for (int f = due - 1; f <= due + 2; ++f)
            EXPECT_NEAR(centres[static_cast<size_t>(f)].g, expected(f, due), 6.0) << "frame " << f << " " << trace;
    }

    // One tone from shortly after the list starts to shortly before it or the run ends, with no
    // break at the switches
    const std::vector<int16_t> samples = decodedSound(file);
    const int rate = 48000;
    const int64_t from = start * kOfflineFrameMs + 200;
    const int64_t to = std::min(runMs, start * kOfflineFrameMs + entries * entryMs) - 200;
    const OfflineToneShift shift = offlineToneShift(samples, rate, tone, from, to);
    EXPECT_LT(std::abs(shift.largestMs), 1.0) << "the tone moved by " << shift.largestMs << " ms at " << shift.atMs
                                              << " ms of the recording";
    EXPECT_GT(shift.weakest, 0.9) << "a window of the tone lost its level";
}

TEST_F(OfflineSwitchTone, APlaylistOnACanvasSwitchesInTheFrameItsEntryEndsWithItsToneUnbroken)
{
    recordSwitches(false);
}

TEST_F(OfflineSwitchTone, APlaylistInAProgramSwitchesInTheFrameItsEntryEndsWithItsToneUnbroken)
{
    recordSwitches(true);
}

// A clip of flashes and beeps (a white picture and a 1 kHz tone starting together on a frame's
// edge) played and recorded frame by frame: read back as a player reads it (the frames' times,
// the sound's first sample at the time of its first decoded frame, the encoder's leading samples
// dropped as the container says), every beep starts within 5 ms of its flash.
class OfflineAvSync : public OfflineEncode
{
protected:
    // Times (ms, on the file's time line) of the flashes and of the beeps.
    void recordFlashes(const QString &container, const QString &soundCodec, std::vector<double> *flashes,
                       std::vector<double> *beeps);
    // Records a clip whose sound is in the given container and codec and checks each beep
    // against its flash.
    void checkSync(const QString &container, const QString &codec);
    // What the last recording's sound held, for a failure's message
    std::string soundSeen;

    // The times of the file's pictures (ms), in order.
    std::vector<double> pictureTimes(const std::string &file)
    {
        std::vector<double> times;
        const QString text = probe(file, QStringLiteral("v:0"), QStringLiteral("frame=pts_time"));
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(QStringLiteral("pts_time=")))
                times.push_back(line.section(QLatin1Char('='), 1).toDouble() * 1000.0);
        return times;
    }

    // The time of the first decoded sound frame (ms).
    double soundStart(const std::string &file)
    {
        const QString text = probe(file, QStringLiteral("a:0"), QStringLiteral("frame=pts_time"));
        return probeValue(text, QStringLiteral("pts_time")).toDouble() * 1000.0;
    }
};

void OfflineAvSync::recordFlashes(const QString &container, const QString &soundCodec, std::vector<double> *flashes,
                                  std::vector<double> *beeps)
{
    // Flashes of five pictures every 20 pictures from picture 15 on; the tone in the same samples
    constexpr int64_t clipMs = 3200;
    const std::string clip = tempPath("flashes." + container.toStdString());
    const QString seconds = QString::number(static_cast<double>(clipMs) / 1000.0, 'f', 3);
    ASSERT_TRUE(offlineRun(
        QStringLiteral("/usr/bin/ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
         QStringLiteral("-i"),
         QStringLiteral("color=c=black:s=64x48:r=25:d=%1,format=yuv420p,geq=lum='if(gte(mod(N\\,20)\\,15)\\,235\\,16)':"
                        "cb=128:cr=128")
             .arg(seconds),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("aevalsrc='if(gte(mod(floor(n/1920)\\,20)\\,15)\\,0.8*sin(2*PI*1000*n/48000)\\,0)':s=48000:d=%1")
             .arg(seconds),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-g"), QStringLiteral("10"),
         QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"), soundCodec,
         QStringLiteral("-ac"), QStringLiteral("2"), QString::fromStdString(clip)}));

    IZorvaneRenderTarget *canvas = newTarget(2, kOfflineWidth, kOfflineHeight);
    IZorvaneRenderTarget *screen = newTarget(3, kOfflineWidth, kOfflineHeight);
    const PointRect whole = box(0, 0, kOfflineWidth, kOfflineHeight);
    newItem(canvas, whole, screen, whole);
    ASSERT_EQ(com->CreateFileW(&loopFile), S_OK);
    const std::u16string wide = CTextConv::toUtf16(clip.c_str());
    ASSERT_EQ(loopFile->OpenFile(wide.c_str()), S_OK);
    newItem(loopFile, whole, canvas, whole);
    ASSERT_NO_FATAL_FAILURE(bindLoadedFile());

    // A flash period (20 pictures) more than the clip: a clip whose play starts late on busy
    // cores (the stepped clock runs on while it opens) still shows its four flashes
    const int64_t runMs = kOfflineLeadMs + clipMs + 800;
    const std::string file = tempPath("flashes.mp4");
    ASSERT_NO_FATAL_FAILURE(prepareRecording(canvas, runMs, file, 800));
    ASSERT_EQ(callWithFrames([this] { return com->StartEncode(ET_OFFLINE); }), S_OK);
    runFrames(static_cast<int>(kOfflineLeadMs / kOfflineFrameMs));
    ASSERT_EQ(loopFile->Play(0), S_OK);
    for (int i = 0; i < 2 * static_cast<int>(runMs / kOfflineFrameMs) && engine->encodeDriver()->encoding(); ++i)
        runFrames(1);
    ASSERT_FALSE(engine->encodeDriver()->encoding());

    // Flashes: the first bright picture after a dark one
    const std::vector<OfflinePixel> centres = decodedCentres(file);
    const std::vector<double> times = pictureTimes(file);
    ASSERT_EQ(centres.size(), times.size());
    for (size_t i = 1; i < centres.size(); ++i)
        if (centres[i].g > 128 && centres[i - 1].g <= 128)
            flashes->push_back(times[i]);
    // Beeps: the first loud sample after 100 ms of quiet
    const std::vector<int16_t> samples = decodedSound(file);
    const double start = soundStart(file);
    const int rate = 48000;
    int loudest = 0;
    for (const int16_t sample : samples)
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    soundSeen = std::to_string(samples.size()) + " samples from " + std::to_string(start) + " ms, loudest "
                + std::to_string(loudest);
    size_t quiet = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(static_cast<int>(samples[i])) > 8000) {
            if (quiet >= static_cast<size_t>(rate / 10))
                beeps->push_back(start + static_cast<double>(i) * 1000.0 / rate);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
}

void OfflineAvSync::checkSync(const QString &container, const QString &codec)
{
    std::vector<double> flashes;
    std::vector<double> beeps;
    ASSERT_NO_FATAL_FAILURE(recordFlashes(container, codec, &flashes, &beeps));
    std::string trace;
    for (double t : flashes)
        trace += "flash " + std::to_string(t) + " ";
    for (double t : beeps)
        trace += "beep " + std::to_string(t) + " ";
    trace += "(the sound: " + soundSeen + ")";
    // The clip's four; a clip that came round its loop in the recording's last period may add
    // the start of a fifth, its flash or its beep
    ASSERT_GE(flashes.size(), 4u) << trace;
    ASSERT_GE(beeps.size(), 4u) << trace;
    ASSERT_LE(flashes.size(), 5u) << trace;
    ASSERT_LE(beeps.size(), 5u) << trace;
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(beeps[i], flashes[i], 5.0) << i << " " << trace;
}

TEST_F(OfflineAvSync, EveryBeepOfAPcmClipStartsWithItsFlash)
{
    checkSync(QStringLiteral("mkv"), QStringLiteral("pcm_s16le"));
}

// Matroska shifts the pictures by the sound encoder's delay; MP4 keeps it in an edit list
TEST_F(OfflineAvSync, EveryBeepOfAnAacClipStartsWithItsFlash)
{
    checkSync(QStringLiteral("mkv"), QStringLiteral("aac"));
}

TEST_F(OfflineAvSync, EveryBeepOfAnAacClipInMp4StartsWithItsFlash)
{
    checkSync(QStringLiteral("mp4"), QStringLiteral("aac"));
}

TEST_F(OfflineAvSync, EveryBeepOfAnMp3ClipStartsWithItsFlash)
{
    checkSync(QStringLiteral("mkv"), QStringLiteral("libmp3lame"));
}
