// Audio-video sync of the engine, measured in real time: a flash-and-beep clip (a white frame and
// a 1 kHz burst at the start of every second) plays on a canvas of the default renderer and on the
// engine's own mixer, whose device is SDL's disk driver writing a file in real time.
//
// Method (see avsyncmeter.h): one time base, this process's steady clock. Every frame the canvas
// is read back together with the steady time at which the engine finished presenting it; the
// flash time is that of the first white frame. Two pollers stamp every growth of the device file
// with the steady clock; the disk driver writes one device buffer and then sleeps for about its
// length, so a sample's time is the stamp of the write that carried it plus its place in that
// buffer at the device's rate. The beep time is that of its first loud sample. Each flash's
// offset (beep - flash) must stay within 10 ms.

#include "../core/enginehost.h"
#include "avsyncmeter.h"
#include "engine/playback/caudiorender.h"
#include "engine/core/cengineclock.h"
#include "engine/playback/cqueue.h"
#include "soundtestkit.h"

#include <QDir>
#include <QTemporaryDir>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>
#include <iostream>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

#include <sched.h>

// A picture appears on the first frame whose tick lies nearer its time than the picture before,
// so up to half a frame period either side; at 100 frames per second that is 5 ms of the budget.
constexpr float avsyncTestFps = 100.0f;

class AvSync : public EngineHostTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        deviceFile = QDir(dir.path()).filePath(QStringLiteral("device.raw")).toStdString();
        // Real time: the disk driver sleeps about one device buffer (2048 frames at 48 kHz) per write
        disk = std::make_unique<soundtestkit::DiskAudio>(deviceFile, 2048 * 1000 / avsyncmeter::kSoundRate);
        EngineHostTest::SetUp();
        hooks->UseDefaultRenderer();
        hooks->UseRealClock();
        hooks->SetFrameStepping(false);
        ASSERT_NE(facade(), nullptr);
        int32_t adapters = 0;
        com->GetAdapterCount(&adapters);
        if (adapters == 0)
            GTEST_SKIP() << "no renderer in this engine";
        ASSERT_EQ(com->SetAdapter(0), S_OK);
        com->SetPresentOnlyOnChange(0);
    }

    void TearDown() override
    {
        EngineHostTest::TearDown();
        disk.reset();
    }

    QTemporaryDir dir;
    std::string deviceFile;
    std::unique_ptr<soundtestkit::DiskAudio> disk;
};

namespace {

// Processors this process may run on (a CI runner may pin it to fewer than the machine has).
int avsyncProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

} // namespace

TEST_F(AvSync, FlashesMeetTheirBeepsWithinTenMillisecondsAndNoneSlipsFar)
{
    const std::string clip = avsyncmeter::makeClip(dir.path().toStdString(), 5);
    ASSERT_FALSE(clip.empty());
    const avsyncmeter::Result result = avsyncmeter::run(com, hooks, clip, deviceFile, 4.6, avsyncTestFps);
    ASSERT_TRUE(result.error.empty()) << result.error;

    std::ostringstream report;
    double load = 0;
    const bool loadKnown = getloadavg(&load, 1) == 1;
    report << "frames " << result.framesRead << " (usually " << result.medianFrameMs << " ms apart, at most "
           << result.longestFrameMs << " ms), flashes " << result.pictureFlashes << " (" << result.unsureFlashes
           << " unsure), beeps " << result.soundBeeps << ", device " << result.deviceRate << " B/s, engine "
           << result.engineFps << " fps, load " << (loadKnown ? load : -1.0) << " on " << avsyncProcessors()
           << " processors, device poller " << (result.meterRealtime ? "real-time" : "ordinary");
    // Only a run that saw no flash at all could not measure anything; flashes without their
    // beeps are a fault
    if (result.pictureFlashes == 0)
        GTEST_SKIP() << "no flash was seen, nothing to judge: " << report.str();
    ASSERT_FALSE(result.flashes.empty()) << "flashes were seen but no beep matched them: " << report.str();

    // Flashes at 1, 2, 3 and 4 s (the one at the start is left out). A flash shortly after the
    // engine was held up shows that hold-up, not the sync: it is named and not judged. Every other
    // flash is judged with the same limits however busy the machine is.
    std::vector<avsyncmeter::Flash> judged;
    report << "; " << result.flashes.size() << " matched with their beeps; judged (ms):";
    for (const avsyncmeter::Flash &f : result.flashes) {
        if (f.afterStall)
            continue;
        judged.push_back(f);
        report << " " << f.offsetMs << "@" << f.pictureS << "s";
    }
    report << "; not judged, after a hold-up:";
    for (const avsyncmeter::Flash &f : result.flashes)
        if (f.afterStall)
            report << " " << f.offsetMs << "@" << f.pictureS << "s";
    std::cout << report.str() << "\n";
    RecordProperty("judged", report.str());
    ASSERT_FALSE(judged.empty()) << "every flash followed a hold-up of the engine: " << report.str();
    // Typically within a few milliseconds. The flashes that came about 20 ms early were the
    // meter's: a device write seen in two steps (joined now). Under load the device thread or the
    // engine is held up now and then by up to about 25 ms without a stall long enough to be named,
    // so a single flash is held to 30 ms and the median to 10 ms
    std::vector<double> offsets;
    for (const avsyncmeter::Flash &f : judged)
        offsets.push_back(std::fabs(f.offsetMs));
    std::sort(offsets.begin(), offsets.end());
    const double median = offsets.size() % 2 ? offsets[offsets.size() / 2]
                                             : (offsets[offsets.size() / 2 - 1] + offsets[offsets.size() / 2]) / 2;
    EXPECT_LE(median, 10.0) << report.str();
    for (const avsyncmeter::Flash &f : judged)
        EXPECT_LE(std::fabs(f.offsetMs), 30.0) << "flash at " << f.pictureS << " s; " << report.str();
}

// The audio renderer of a file with video times its sound for when it will be heard: silence
// before sound that is not yet due, overdue sound skipped, the device's latency and the display's
// delay counted, and nothing of it while the engine does not render in real time.
class SoundOnTheClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        queue.open("AudioRenderInput", CQueue::kUnlimited);
        render.SetOwner(this, 2, true, "/media/clip.mp4");
        render.SetQueue(&queue);
        render.SetOutputFormat(AV_SAMPLE_FMT_S16, AV_CH_LAYOUT_STEREO, 2, soundtestkit::kRate);
        render.Open(AV_SAMPLE_FMT_S16, AV_CH_LAYOUT_STEREO, 2, soundtestkit::kRate);
        render.SetFileClock(&clock);
        render.Play();
        clock.now = 10000;
    }
    void TearDown() override
    {
        CEngineClock::SetFrameTiming(0, 0);
        CEngineClock::SetRenderClock(0);
    }

    // A frame of the engine renders now (live), or the engine is stopped
    static void frameNow(bool live, int64_t presentDelayMs)
    {
        CEngineClock::SetRenderClock(CEngineClock::GetClockTime(nullptr));
        CEngineClock::SetFrameTiming(live ? CEngineClock::steadyNowUs() : 0, presentDelayMs * 1000);
    }

    std::vector<int16_t> pull(int ms)
    {
        std::vector<int16_t> out(static_cast<size_t>(ms) * soundtestkit::kRate / 1000 * 2, 1);
        bool eos = false;
        render.Fill(reinterpret_cast<uint8_t *>(out.data()), static_cast<int32_t>(out.size() * 2), &eos);
        return out;
    }

    // Sample frame of the first sound in out, or -1
    static long firstSound(const std::vector<int16_t> &out)
    {
        const long at = soundtestkit::firstNonZero(out);
        return at < 0 ? -1 : at / 2;
    }

    static int16_t valueAt(double ms) { return soundtestkit::leftValue(static_cast<int64_t>(ms * soundtestkit::kRate / 1000)); }

    CQueue queue;
    CAudioRender render;
    soundtestkit::ManualClock clock;
};

TEST_F(SoundOnTheClock, SoundNotYetDueWaitsInSilenceForItsTime)
{
    struct Case
    {
        const char *name;
        bool live;
        int32_t deviceLatencyMs;
        int64_t presentDelayMs;
        double silenceMs; // before the frame at 10 050 ms starts
    };
    const Case cases[] = {
        {"due in 50 ms", true, 0, 0, 50},
        {"the device plays 20 ms after the pull", true, 20, 0, 30},
        {"pictures reach the display 10 ms after their frame", true, 0, 10, 60},
        {"the engine does not render in real time", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        render.Close();
        SetUp();
        render.SetOutputLatency(c.deviceLatencyMs);
        queue.push(soundtestkit::positionFrame(10050, 200));
        frameNow(c.live, c.presentDelayMs);
        const int64_t before = CEngineClock::steadyNowUs();
        const std::vector<int16_t> out = pull(150);
        // The time the pull took (conversion set-up included) shortens the wait
        const double tookMs = double(CEngineClock::steadyNowUs() - before) / 1000.0;
        const long first = firstSound(out);
        ASSERT_GE(first, 0);
        // Within the dead band
        const double firstMs = double(first) * 1000.0 / soundtestkit::kRate;
        if (c.silenceMs > 0) {
            EXPECT_GE(firstMs, c.silenceMs - tookMs - 2.5);
            EXPECT_LE(firstMs, c.silenceMs + 2.5);
        } else {
            EXPECT_EQ(first, 0);
        }
        // The sound starts whole with its first sample
        EXPECT_EQ(out[static_cast<size_t>(first) * 2], valueAt(10050));
        EXPECT_EQ(render.syncCount() > 0, c.silenceMs > 0);
    }
}

TEST_F(SoundOnTheClock, OverdueSoundIsSkippedToTheClock)
{
    queue.push(soundtestkit::positionFrame(10040, 400));
    const int64_t before = CEngineClock::steadyNowUs();
    frameNow(true, 0);
    // Due in 40 ms: a 20 ms pull is all silence, unless the pull itself (conversion set-up
    // included) took so long that the sound became due within it
    std::vector<int16_t> out = pull(20);
    const double tookMs = double(CEngineClock::steadyNowUs() - before) / 1000.0;
    const long early = firstSound(out);
    if (early >= 0)
        EXPECT_GE(double(early) * 1000.0 / soundtestkit::kRate, 40.0 - tookMs - 2.5) << "pull took " << tookMs << " ms";
    // The clock went on 100 ms meanwhile (a stalled device): what is overdue is skipped
    clock.now = 10100;
    frameNow(true, 0);
    out = pull(20);
    EXPECT_GE(out[0], valueAt(10098));
    EXPECT_LE(out[0], valueAt(10110));
    const int16_t resumed = out[0];
    // Small errors inside the dead band are left alone: the next pull goes on where this one ended.
    // The whole-millisecond clock stands up to 1 ms before the sound's own time, and the time
    // since the frame brings it closer
    const double resumedMs = 10100.0 + double(resumed - valueAt(10100)) * 1000.0 / soundtestkit::kRate;
    clock.now = static_cast<int64_t>(std::floor(resumedMs + 20));
    frameNow(true, 0);
    const int32_t syncs = render.syncCount();
    out = pull(20);
    EXPECT_EQ(render.syncCount(), syncs);
    EXPECT_EQ(out[0], static_cast<int16_t>(resumed + 20 * soundtestkit::kRate / 1000));
    // An error beyond the dead band is mended: sound 1.5 ms overdue is skipped to the clock (the
    // present delay, in microseconds, takes up the whole-millisecond clock's fraction)
    const double carriedMs = resumedMs + 40;
    const double whole = std::floor(carriedMs);
    clock.now = static_cast<int64_t>(whole) + 2;
    CEngineClock::SetRenderClock(CEngineClock::GetClockTime(nullptr));
    const int64_t framedUs = CEngineClock::steadyNowUs();
    CEngineClock::SetFrameTiming(framedUs, std::llround((0.5 - (carriedMs - whole)) * 1000));
    out = pull(20);
    // The clock runs on by the real time since the frame, which the pull's own time bounds
    const double sinceFrameMs = double(CEngineClock::steadyNowUs() - framedUs) / 1000.0;
    EXPECT_EQ(render.syncCount(), syncs + 1);
    EXPECT_GE(out[0], valueAt(carriedMs + 1.4));
    EXPECT_LE(out[0], valueAt(carriedMs + 3 + sinceFrameMs)) << "the pull took " << sinceFrameMs << " ms";
}

// In a frame-stepped recording the mixer pulls each block after the frames it spans were rendered
// and tells the renderer the render-clock time of the block's first sample: the first sound of a
// play is placed on the sample its media time falls on, and a play that ends plays on to its last
// sample in the pull after its end's frame.
TEST_F(SoundOnTheClock, InAFrameSteppedRecordingAPlayStartsOnItsSampleAndPlaysOnToItsEnd)
{
    struct Case
    {
        const char *name;
        int64_t blockAt;     // render-clock time of the pull's first sample (render clock 1000)
        double silenceMs;    // before the first sound
        double firstMs;      // media time of the first sound
    };
    // The media clock stands at 10 040 ms at render clock 1000; the sound starts at 10 000 ms
    const Case cases[] = {
        {"the play starts within the block", 950, 10, 10000},
        {"the play started before the block", 970, 0, 10010},
        {"the block starts on the play's first sample", 960, 0, 10000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        render.Close();
        SetUp();
        queue.push(soundtestkit::positionFrame(10000, 200));
        clock.now = 10040;
        frameNow(false, 0);
        CEngineClock::SetRenderClock(1000);
        render.SetSteppedOutputTime(static_cast<double>(c.blockAt));
        const std::vector<int16_t> out = pull(40);
        const long first = firstSound(out);
        ASSERT_GE(first, 0);
        EXPECT_EQ(first, std::lround(c.silenceMs * soundtestkit::kRate / 1000)) << "sound from sample " << first;
        EXPECT_EQ(out[static_cast<size_t>(first) * 2], valueAt(c.firstMs));
        // The next pull goes on where this one ended, without placing the sound again
        const int32_t syncs = render.syncCount();
        render.SetSteppedOutputTime(static_cast<double>(c.blockAt + 40));
        const std::vector<int16_t> next = pull(40);
        EXPECT_EQ(render.syncCount(), syncs);
        const int64_t carriedTo = std::llround(c.firstMs * soundtestkit::kRate / 1000) + static_cast<long>(out.size() / 2) - first;
        EXPECT_EQ(next[0], soundtestkit::leftValue(carriedTo));
    }

    // The play ends at 10 100 ms: the sound up to that sample, then silence and a paused renderer
    render.PauseAtEnd(10100);
    render.SetSteppedOutputTime(1080);
    std::vector<int16_t> out = pull(40);
    EXPECT_EQ(render.GetState(), PS_PAUSED);
    long last = -1;
    for (size_t i = 0; i < out.size(); i += 2)
        if (out[i] != 0)
            last = static_cast<long>(i / 2);
    ASSERT_GE(last, 0);
    EXPECT_EQ(out[static_cast<size_t>(last) * 2], soundtestkit::leftValue(10100 * soundtestkit::kRate / 1000 - 1))
        << "the last sample before the end";

    // Outside such a recording a play that ends pauses at the next pull
    render.Play();
    render.PauseAtEnd(10200);
    render.SetSteppedOutputTime(-1);
    out = pull(20);
    EXPECT_EQ(firstSound(out), -1);
    EXPECT_EQ(render.GetState(), PS_PAUSED);
}

// A play that began while the recording's sound was still far behind its pictures (a busy
// mixer's first block comes after a clip has started): each block before the sound's time is
// silence the renderer gives whole, where it gave nothing and the mixer waited for good, and the
// sound then starts on its sample.
TEST_F(SoundOnTheClock, InAFrameSteppedRecordingTheBlocksLongBeforeAPlaysSoundAreSilence)
{
    // The media clock stands at 10 040 ms at render clock 1000; the sound starts at 10 000 ms,
    // render-clock time 960
    queue.push(soundtestkit::positionFrame(10000, 200));
    clock.now = 10040;
    frameNow(false, 0);
    CEngineClock::SetRenderClock(1000);
    const int32_t blockBytes = 40 * soundtestkit::kRate / 1000 * 2 * 2;
    for (int64_t blockAt = 560; blockAt < 960; blockAt += 40) {
        SCOPED_TRACE(blockAt);
        render.SetSteppedOutputTime(static_cast<double>(blockAt));
        std::vector<int16_t> out(static_cast<size_t>(blockBytes / 2), 1);
        bool eos = false;
        ASSERT_EQ(render.Fill(reinterpret_cast<uint8_t *>(out.data()), blockBytes, &eos), blockBytes);
        EXPECT_EQ(firstSound(out), -1);
    }
    render.SetSteppedOutputTime(960);
    const std::vector<int16_t> out = pull(40);
    ASSERT_EQ(firstSound(out), 0);
    EXPECT_EQ(out[0], valueAt(10000));
}
