// The per-file video renderer on the real renderer (headless EGL): the choice of picture by the
// media clock, late frames, seeks, end of stream, fields of interlaced frames, placed pictures,
// the placeholder pictures and the picture effects, read back pixel by pixel. Frames come from
// media made by the ffmpeg program or are built here when a case needs exact timings.

#include "engine/core/ceffectinstance.h"
#include "engine/render/cegldevice.h"
#include "engine/core/cengineclock.h"
#include "engine/core/cengineflags.h"
#include "engine/render/cglrender.h"
#include "engine/core/cmanualtimesource.h"
#include "engine/playback/cmediasample.h"
#include "engine/core/cplaystatusevent.h"
#include "engine/playback/cqueue.h"
#include "engine/core/crenderitem.h"
#include "engine/playback/cvideorender.h"
#include "engine/render/effectparammap.h"
#include "engine/playback/ffplayer.h"
#include "engine/core/iclock.h"
#include "engine/render/itemdrawparams.h"
#include "engine/core/ivideoplayercallback.h"
#include "playbackmedia.h"
#include "engine/core/scenegeometry.h"
#include "zvtestenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace vrtest {

CGLRender *vrGlRender = nullptr;

std::shared_ptr<IVideoRender> vrSharedRender()
{
    return std::shared_ptr<IVideoRender>(vrGlRender, [](IVideoRender *) {});
}

// Colour of built frame n: red n * 5, green 255 - n * 5, blue 128
uint32_t vrNumberColor(int n)
{
    return 0xFF000000u | (static_cast<uint32_t>(n * 5 & 0xFF) << 16) | (static_cast<uint32_t>((255 - n * 5) & 0xFF) << 8) |
           128u;
}

// The frame number a read-back colour carries, -1 when none fits
int vrNumberOf(uint32_t argb)
{
    const int r = static_cast<int>((argb >> 16) & 0xFF);
    const int g = static_cast<int>((argb >> 8) & 0xFF);
    const int b = static_cast<int>(argb & 0xFF);
    const int n = (r + 2) / 5;
    if (std::abs(r - n * 5) > 3 || std::abs(g - (255 - n * 5)) > 3 || std::abs(b - 128) > 3)
        return -1;
    return n;
}

AVFrame *vrSolidFrame(uint32_t argb, int w, int h)
{
    AVFrame *frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_BGRA;
    frame->width = w;
    frame->height = h;
    av_frame_get_buffer(frame, 0);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<uint32_t *>(frame->data[0] + y * frame->linesize[0]);
        for (int x = 0; x < w; ++x)
            row[x] = argb;
    }
    return frame;
}

CMediaSample *vrFrameSample(int64_t pts, int64_t duration, uint32_t argb, int w = 16, int h = 16)
{
    AVFrame *frame = vrSolidFrame(argb, w, h);
    auto *sample = new CMediaSample(frame, CMediaSample::KindVideo);
    av_frame_free(&frame);
    sample->setPts(pts);
    sample->setDuration(duration);
    return sample;
}

// A picture of w x h, its left half of colour 1 and its right half of colour 2, 40 ms long.
CMediaSample *vrHalvesSample(int w, int h)
{
    AVFrame *frame = vrSolidFrame(vrNumberColor(1), w, h);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<uint32_t *>(frame->data[0] + y * frame->linesize[0]);
        for (int x = w / 2; x < w; ++x)
            row[x] = vrNumberColor(2);
    }
    auto *sample = new CMediaSample(frame, CMediaSample::KindVideo);
    av_frame_free(&frame);
    sample->setDuration(40);
    return sample;
}

CMediaSample *vrFlushSample(int32_t value)
{
    auto *sample = new CMediaSample;
    sample->setFlush(true, value == 0, value);
    return sample;
}

CMediaSample *vrEndSample(int32_t reason)
{
    auto *sample = new CMediaSample;
    sample->setEndOfStream(true);
    sample->setUserValue(reason);
    return sample;
}

// A lossless clip, 32 x 24 at 25 fps for 2 s, whose frame n has vrNumberColor(n)
std::string vrNumberedClip()
{
    const QString dir = zvtest::binaryPath(QStringLiteral(ZV_PLAYBACK_MEDIA_DIR));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/videorender_numbered.mkv");
    if (QFileInfo::exists(path))
        return path.toStdString();
    const QString part = path + QStringLiteral(".%1.part.mkv").arg(QCoreApplication::applicationPid());
    const bool ok = playbackmedia::runFfmpeg(
        {"-f", "lavfi", "-i", "color=c=black:s=32x24:r=25:d=2", "-vf",
         "format=gbrp,geq=r='N*5':g='255-N*5':b='128'", "-c:v", "ffv1", "-pix_fmt", "gbrp", part.toStdString()});
    if (!ok || !QFile::rename(part, path)) {
        QFile::remove(part);
        if (!QFileInfo::exists(path))
            return std::string();
    }
    return path.toStdString();
}

struct VrStatusRecorder : IVideoPlayerCallback
{
    void OnRenderNotify(IZorvaneRenderItem *, int32_t, int64_t, RenderNotifyRecord *) override {}
    void OnPlayStatus(EnginePlayStatus *status) override
    {
        std::lock_guard<std::mutex> guard(lock);
        records.push_back(*status);
    }
    void OnRequestImage(IZorvaneFile *, void *, CMediaSample *) override {}
    void OnLogMessage(int32_t, const char16_t *) override {}
    std::vector<EnginePlayStatus> taken()
    {
        std::lock_guard<std::mutex> guard(lock);
        return records;
    }
    std::mutex lock;
    std::vector<EnginePlayStatus> records;
};

} // namespace vrtest

using namespace vrtest;

class VideoRenderTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        if (vrGlRender)
            return;
        CEglDevice::setForceHeadless(true);
        vrGlRender = new CGLRender;
        ASSERT_EQ(vrGlRender->Initialize(0, 0, 0), 0);
    }

protected:
    void SetUp() override
    {
        ASSERT_NE(vrGlRender, nullptr);
        CEngineClock::setTimeSource(&m_time);
        CEngineFlags::dropFrame = true;
        CEngineFlags::drawingToWindow = false;
        queue.open("VideoRenderInput", CQueue::kUnlimited);
        item = new CRenderItem(vrSharedRender());
        renderer.SetRenderer(vrSharedRender());
        renderer.SetDecodeQueue(&queue);
        renderer.SetRenderItem(item);
        renderer.SetFileName(u"/media/clip.mp4");
    }
    void TearDown() override
    {
        renderer.Close();
        item->ReleaseEffectResources();
        item->Release();
        for (int64_t texture : m_textures)
            vrGlRender->ReleaseTexture(texture);
        CEngineClock::setTimeSource(nullptr);
        CEngineFlags::dropFrame = true;
    }

    // One render tick at media position now (16 ms frame period)
    bool tick(int64_t now, bool *newPicture = nullptr, const PLAY_PROPERTY &play = PLAY_PROPERTY{}, bool seeking = false)
    {
        bool fresh = false;
        const bool waiting =
            renderer.PrepareFrame(now, now, play, 0, item, nullptr, seeking, &fresh, 0, 16);
        if (newPicture)
            *newPicture = fresh;
        return waiting;
    }

    int64_t target(int w, int h)
    {
        int64_t texture = 0;
        EXPECT_TRUE(vrGlRender->CreateTexture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, 1, &texture));
        m_textures.push_back(texture);
        return texture;
    }

    // Draws the renderer's picture into a cleared target of w x h and reads it back (ARGB)
    std::vector<uint32_t> drawInto(int w, int h, int64_t position = 0, int32_t openState = 0,
                                   const PointRect &source = PointRect{}, bool visible = true, bool waterMark = false)
    {
        const int64_t texture = target(w, h);
        vrGlRender->SetRenderTarget(RTK_TEXTURE, texture);
        vrGlRender->ClearTarget(0xFF000000u);
        const PointRect destination = SceneGeometry::BoxRect(0, 0, w, h);
        vrGlRender->SetViewTransform(SceneGeometry::CameraForRect(destination));
        ItemDrawParams params;
        PLAY_PROPERTY play{};
        play.llDuration = 100000;
        renderer.Draw(position, &params, source, destination, play, visible, waterMark, 0, item, openState);
        return readBack(texture, w, h);
    }

    std::vector<uint32_t> readBack(int64_t texture, int w, int h)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        EXPECT_TRUE(vrGlRender->PrepareRead(texture));
        int32_t size = static_cast<int32_t>(pixels.size() * 4);
        EXPECT_TRUE(vrGlRender->ReadTexture(texture, nullptr, reinterpret_cast<uint8_t *>(pixels.data()), 0, &size));
        return pixels;
    }

    uint32_t centre(int w = 16, int h = 16) { return drawInto(w, h)[static_cast<size_t>(h / 2 * w + w / 2)]; }

    void startFile(int32_t sourceType = 2)
    {
        renderer.SetSourceType(sourceType);
        ASSERT_TRUE(renderer.Open(16, 16, 0));
        renderer.Play();
    }

    // The system millisecond counter reads t
    void setTick(int64_t t) { m_time.setNow(1000000 + t); }

    CManualTimeSource m_time{1000000};
    CQueue queue;
    CRenderItem *item = nullptr;
    CVideoRender renderer;
    std::vector<int64_t> m_textures;
};

TEST_F(VideoRenderTest, OpenRefusesAnEmptyPictureSize)
{
    CVideoRender fresh;
    EXPECT_FALSE(fresh.Open(0, 10, 0));
    EXPECT_EQ(fresh.GetState(), PS_OPEN_FAILED);
    EXPECT_FALSE(fresh.Open(10, -1, 0));
    EXPECT_TRUE(fresh.Open(1, 1, 0));
    EXPECT_EQ(fresh.GetState(), PS_OPENED);
    fresh.Play();
    EXPECT_EQ(fresh.GetState(), PS_PLAYING);
    fresh.Pause();
    EXPECT_EQ(fresh.GetState(), PS_PAUSED);
    fresh.Close();
    EXPECT_EQ(fresh.GetState(), PS_CLOSED);
    // Not started: nothing is prepared
    bool fresher = true;
    EXPECT_FALSE(fresh.PrepareFrame(0, 0, PLAY_PROPERTY{}, 0, nullptr, nullptr, false, &fresher, 0, 16));
    EXPECT_FALSE(fresher);
}

TEST_F(VideoRenderTest, OverlapWithTheTickChoosesThePictureAndATieKeepsTheShownOne)
{
    startFile();
    queue.push(vrFrameSample(0, 40, vrNumberColor(1)));
    queue.push(vrFrameSample(40, 40, vrNumberColor(2)));
    queue.push(vrFrameSample(80, 40, vrNumberColor(3)));

    bool fresh = false;
    tick(0, &fresh);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(renderer.CurrentPicture().pts, 0);
    EXPECT_EQ(vrNumberOf(centre()), 1);

    struct Step
    {
        int64_t now;
        int64_t shownPts;
    };
    // Overlaps 10/6, 8/8 (tie), 7/9
    for (const Step &step : {Step{30, 0}, Step{32, 0}, Step{33, 40}}) {
        tick(step.now, &fresh);
        // Once drawn, only a change of picture is new
        EXPECT_EQ(fresh, step.shownPts != 0) << "at " << step.now;
        EXPECT_EQ(renderer.CurrentPicture().pts, step.shownPts) << "at " << step.now;
        EXPECT_EQ(renderer.GetCurrentPts(), step.shownPts);
    }
    EXPECT_TRUE(fresh);
    EXPECT_EQ(vrNumberOf(centre()), 2);
    // The first picture went back to the pool and the third was uploaded into it
    tick(34);
    const auto waiting = renderer.RenderQueueSnapshot();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].pts, 40);
    EXPECT_EQ(waiting[1].pts, 80);
    EXPECT_EQ(renderer.GetUploadedCount(), 3);
    EXPECT_EQ(renderer.GetDuration(), 120);
    EXPECT_FALSE(renderer.Is60Fps());
}

TEST_F(VideoRenderTest, PicturesAfterTheTickWindowWaitForTheClock)
{
    startFile();
    queue.push(vrFrameSample(100, 40, vrNumberColor(4)));
    queue.push(vrFrameSample(140, 40, vrNumberColor(5)));
    tick(0);
    // The first picture shows at once, the next one only when the clock reaches it
    EXPECT_EQ(renderer.CurrentPicture().pts, 100);
    tick(10);
    EXPECT_EQ(renderer.CurrentPicture().pts, 100);
    // Both outside [20, 36): not yet
    tick(20);
    EXPECT_EQ(renderer.CurrentPicture().pts, 100);
    tick(84);
    EXPECT_EQ(renderer.CurrentPicture().pts, 100);
    // Clock jumped past both pictures
    tick(200);
    EXPECT_EQ(renderer.CurrentPicture().pts, 140);
    EXPECT_EQ(vrNumberOf(centre()), 5);
}

TEST_F(VideoRenderTest, LiveSourceTakesEveryNewerPictureAtTheNextTick)
{
    startFile(3);
    renderer.SetFileName(u"rtmp://127.0.0.1/live");
    for (int i = 0; i < 4; ++i)
        queue.push(vrFrameSample(0, 40, vrNumberColor(10 + i)));
    tick(0);
    EXPECT_EQ(vrNumberOf(centre()), 10);
    for (int i = 1; i < 4; ++i) {
        bool fresh = false;
        tick(0, &fresh);
        EXPECT_TRUE(fresh);
        EXPECT_EQ(vrNumberOf(centre()), 10 + i);
    }
}

TEST_F(VideoRenderTest, LateFramesAreSkippedAtMostTwentyNineInARow)
{
    startFile();
    for (int i = 0; i < 80; ++i)
        queue.push(vrFrameSample(i * 40, 40, vrNumberColor(i % 50)));
    // Far behind: every frame is late
    for (int i = 0; i < 30; ++i)
        tick(1000000);
    EXPECT_EQ(renderer.GetDropCount(), 29);
    EXPECT_EQ(queue.count(), 80 - 59);
    tick(1000000);
    EXPECT_EQ(renderer.GetDropCount(), 30);
    const std::u16string status = renderer.GetStatusText();
    EXPECT_NE(status.find(u"Drop/Break      = 30/0"), std::u16string::npos);
}

TEST_F(VideoRenderTest, OneLateFrameIsSkippedForTheNextAndNothingWithDropFrameOff)
{
    for (bool drop : {true, false}) {
        CEngineFlags::dropFrame = drop;
        queue.clear();
        renderer.Close();
        renderer.SetDecodeQueue(&queue);
        startFile();
        queue.push(vrFrameSample(900, 40, vrNumberColor(1)));
        queue.push(vrFrameSample(940, 40, vrNumberColor(2)));
        queue.push(vrFrameSample(980, 40, vrNumberColor(3)));
        tick(1000);
        EXPECT_EQ(renderer.GetDropCount(), drop ? 1 : 0);
        EXPECT_EQ(renderer.CurrentPicture().pts, drop ? 940 : 900);
    }
}

TEST_F(VideoRenderTest, PausedLiveStreamKeepsSkippingAPausedFileDoesNot)
{
    struct Case
    {
        int32_t sourceType;
        bool skips;
    };
    for (const Case &c : {Case{3, true}, Case{2, false}}) {
        queue.clear();
        renderer.Close();
        renderer.SetDecodeQueue(&queue);
        renderer.SetSourceType(c.sourceType);
        ASSERT_TRUE(renderer.Open(16, 16, 0));
        renderer.Pause();
        for (int i = 0; i < 6; ++i)
            queue.push(vrFrameSample(i * 40, 40, vrNumberColor(i)));
        tick(100000);
        tick(100000);
        EXPECT_EQ(renderer.GetDropCount() > 0, c.skips) << "source type " << c.sourceType;
    }
}

TEST_F(VideoRenderTest, SeekDropsOldFramesAndShowsTheFirstNewPictureAtOnce)
{
    startFile();
    queue.push(vrFrameSample(0, 40, vrNumberColor(1)));
    queue.push(vrFrameSample(40, 40, vrNumberColor(2)));
    tick(0);
    tick(0);
    EXPECT_EQ(vrNumberOf(centre()), 1);
    EXPECT_EQ(renderer.RenderQueueSnapshot().size(), 2u);
    const int64_t oldTexture = renderer.CurrentPicture().texture;

    renderer.Seek(1000);
    EXPECT_EQ(renderer.GetState(), PS_SEEKING);
    EXPECT_FALSE(renderer.IsNotSeeking());
    EXPECT_EQ(renderer.GetCurrentPts(), 1000);
    // The kept picture is shown while the program seeks, even once the pool is overwritten
    queue.push(vrFrameSample(80, 40, vrNumberColor(3)));
    queue.push(vrFlushSample(1));
    queue.push(vrFlushSample(0));
    queue.push(vrFrameSample(1000, 40, vrNumberColor(20)));
    queue.push(vrFrameSample(1040, 40, vrNumberColor(21)));
    tick(0, nullptr, PLAY_PROPERTY{}, true);
    EXPECT_EQ(vrNumberOf(centre()), 1);
    EXPECT_FALSE(renderer.IsNotSeeking());
    // The loop flush during a seek is not taken for the seek's
    tick(0, nullptr, PLAY_PROPERTY{}, true);
    bool notHandled = false;
    for (const std::string &line : renderer.historyLines())
        notHandled = notHandled || line.find("Get Seeked[1000]! Not Handle") != std::string::npos;
    EXPECT_TRUE(notHandled);
    EXPECT_FALSE(renderer.IsNotSeeking());

    // The seek's flush: the first new frame goes into the texture the old picture had, while
    // the seeking program still shows the kept copy
    tick(0, nullptr, PLAY_PROPERTY{}, true);
    EXPECT_TRUE(renderer.IsNotSeeking());
    EXPECT_EQ(renderer.GetState(), PS_SEEK_COMPLETE);
    ASSERT_FALSE(renderer.RenderQueueSnapshot().empty());
    EXPECT_EQ(renderer.RenderQueueSnapshot().front().pts, 1000);
    EXPECT_EQ(renderer.RenderQueueSnapshot().front().texture, oldTexture);
    EXPECT_NE(renderer.CurrentPicture().texture, oldTexture);
    EXPECT_EQ(vrNumberOf(centre()), 1);
    // Then the first new frame is shown whatever the clock says
    bool fresh = false;
    tick(0, &fresh);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(renderer.CurrentPicture().pts, 1000);
    EXPECT_EQ(vrNumberOf(centre()), 20);
    renderer.Play();
    tick(1030);
    EXPECT_EQ(renderer.CurrentPicture().pts, 1000);
    tick(1035);
    EXPECT_EQ(renderer.CurrentPicture().pts, 1040);
}

TEST_F(VideoRenderTest, LoopFlushWithoutSeekRestartsAtTheFirstPicture)
{
    startFile();
    queue.push(vrFrameSample(1960, 40, vrNumberColor(49)));
    tick(1960);
    queue.push(vrFlushSample(1));
    queue.push(vrFrameSample(0, 40, vrNumberColor(0)));
    // The queue is kept: the shown picture stays first, and the restarted clock takes the next
    tick(1999);
    EXPECT_EQ(renderer.CurrentPicture().pts, 1960);
    bool fresh = false;
    tick(5, &fresh);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(renderer.CurrentPicture().pts, 0);
    EXPECT_EQ(vrNumberOf(centre()), 0);
}

TEST_F(VideoRenderTest, EndOfStreamFinishesAFileOnceTheClockPassesTheLastPicture)
{
    startFile();
    queue.push(vrFrameSample(0, 40, vrNumberColor(1)));
    queue.push(vrFrameSample(40, 40, vrNumberColor(2)));
    queue.push(vrEndSample(0));
    tick(0);
    tick(40);
    tick(60);
    EXPECT_TRUE(renderer.IsEndOfStream());
    EXPECT_EQ(renderer.GetEndError(), 0);
    EXPECT_FALSE(renderer.IsFinished());
    tick(79);
    EXPECT_FALSE(renderer.IsFinished());
    tick(80);
    EXPECT_TRUE(renderer.IsFinished());
    // A reset clears the end
    renderer.Stop();
    EXPECT_FALSE(renderer.IsEndOfStream());
}

TEST_F(VideoRenderTest, EndWithAnErrorKeepsTheReason)
{
    startFile();
    queue.push(vrFrameSample(0, 40, vrNumberColor(1)));
    queue.push(vrEndSample(-5));
    tick(0);
    tick(10);
    EXPECT_TRUE(renderer.IsEndOfStream());
    EXPECT_EQ(renderer.GetEndError(), -5);
}

TEST_F(VideoRenderTest, CaptureDeviceEndPostsStoppedAndNeverFinishes)
{
    VrStatusRecorder recorder;
    CPlayStatusEvent::allowRestart();
    ASSERT_NE(CPlayStatusEvent::instance(), nullptr);
    CPlayStatusEvent::instance()->setCallback(&recorder);
    int owner = 0;
    renderer.SetOwner(&owner);
    renderer.SetFileName(u"device:video=Camera 1");
    startFile(1);
    queue.push(vrFrameSample(0, 40, vrNumberColor(1)));
    queue.push(vrEndSample(-110));
    tick(0);
    tick(10);
    tick(1000000);
    EXPECT_FALSE(renderer.IsEndOfStream());
    EXPECT_FALSE(renderer.IsFinished());
    std::vector<EnginePlayStatus> seen;
    for (int i = 0; i < 500 && seen.empty(); ++i) {
        seen = recorder.taken();
        if (seen.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    CPlayStatusEvent::instance()->setCallback(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, PS_STOPED);
    EXPECT_EQ(seen[0].category, PSC_FILE);
    EXPECT_EQ(seen[0].object, reinterpret_cast<intptr_t>(&owner));
    EXPECT_EQ(seen[0].value, -110);
}

namespace vrtest {

// A file clock that stands at one time, whatever it is told.
struct FixedClock : IClock
{
    explicit FixedClock(int64_t time) : time(time) {}
    void Start(int64_t) override {}
    void Stop(int64_t) override {}
    void Pause(int64_t) override {}
    void SetStartPosition(int64_t) override {}
    void SetEndLimit(int64_t) override {}
    void SetTime(int64_t, int64_t) override {}
    void SetTimeNow(int64_t) override {}
    void Shift(int64_t) override {}
    void Seek(int64_t, int64_t) override {}
    int64_t GetTime(bool) override { return time; }
    int64_t ToRenderClock(int64_t t) override { return t; }
    void SetRate(float) override {}

    const int64_t time;
};

} // namespace vrtest

TEST_F(VideoRenderTest, CompletedFileHidesThePictureOnlyWithEndModeZero)
{
    for (int32_t endMode : {0, 1}) {
        queue.clear();
        renderer.Close();
        renderer.SetDecodeQueue(&queue);
        startFile();
        CEngineClock::setTimeSource(&m_time);
        queue.push(vrFrameSample(0, 40, vrNumberColor(7)));
        tick(0);
        EXPECT_EQ(vrNumberOf(centre()), 7);
        FixedClock clock(40);
        renderer.SetFileClock(&clock);
        renderer.SetCompleted(true);
        PLAY_PROPERTY play{};
        play.iEndMode = endMode;
        tick(40, nullptr, play);
        const bool shown = renderer.CurrentPicture().texture != 0;
        EXPECT_EQ(shown, endMode != 0) << "end mode " << endMode;
        renderer.SetCompleted(false);
        renderer.SetFileClock(nullptr);
    }
}

namespace vrtest {
CMediaSample *vrInterlacedSample(int64_t pts, int64_t duration, uint32_t argb, bool topFirst)
{
    CMediaSample *sample = vrFrameSample(pts, duration, argb);
    sample->frame()->interlaced_frame = 1;
    sample->frame()->top_field_first = topFirst ? 1 : 0;
    return sample;
}
} // namespace vrtest

TEST_F(VideoRenderTest, BothFieldsModeMakesTwoHalfLengthPicturesFromOneFrame)
{
    renderer.SetDeinterlaceMode(2);
    startFile();
    queue.push(vrInterlacedSample(1000, 40, vrNumberColor(3), true));
    queue.push(vrInterlacedSample(1040, 40, vrNumberColor(4), true));
    renderer.ExecM2V(0, false);
    renderer.ExecM2V(0, false);
    const auto waiting = renderer.RenderQueueSnapshot();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].pts, 1000);
    EXPECT_EQ(waiting[0].duration, 20);
    EXPECT_EQ(waiting[1].pts, 1020);
    EXPECT_EQ(waiting[1].duration, 20);
    // Both fields came from the first frame: the second is still queued
    EXPECT_EQ(queue.count(), 1);
    EXPECT_EQ(renderer.GetDeinterlaceMode(), 2);
    EXPECT_EQ(renderer.GetDuration(), 1040);
}

TEST_F(VideoRenderTest, ModeChangeWaitsForTheHeldFieldThenAppliesToTheNextFrame)
{
    renderer.SetDeinterlaceMode(2);
    startFile();
    queue.push(vrInterlacedSample(0, 40, vrNumberColor(1), false));
    queue.push(vrInterlacedSample(40, 40, vrNumberColor(2), false));
    queue.push(vrInterlacedSample(80, 40, vrNumberColor(3), false));
    tick(0);
    EXPECT_EQ(renderer.CurrentPicture().pts, 0);
    EXPECT_EQ(renderer.CurrentPicture().duration, 20);
    // Asked for while the second field is held: that field still comes at half length
    renderer.SetDeinterlaceMode(0);
    tick(0);
    tick(21);
    EXPECT_EQ(renderer.CurrentPicture().pts, 20);
    EXPECT_EQ(renderer.CurrentPicture().duration, 20);
    tick(30);
    tick(41);
    EXPECT_EQ(renderer.CurrentPicture().pts, 40);
    EXPECT_EQ(renderer.CurrentPicture().duration, 40);
    EXPECT_EQ(renderer.GetDeinterlaceMode(), 0);
    EXPECT_EQ(vrNumberOf(centre()), 2);
}

TEST_F(VideoRenderTest, PlacedPictureFillsAFullSizeTextureWithOneEntry)
{
    startFile(1);
    renderer.SetFileName(u"memory picture");
    CMediaSample *sample = vrFrameSample(0, 40, vrNumberColor(9), 64, 32);
    AVFrame *frame = sample->frame();
    frame->crop_right = 1920;
    frame->crop_bottom = 1080;
    frame->crop_left = 100;
    frame->crop_top = 50;
    queue.push(sample);
    tick(0);
    EXPECT_EQ(renderer.GetPoolSize(), 1);
    const CVideoRender::VideoPicture shown = renderer.CurrentPicture();
    EXPECT_EQ(shown.width, 1920);
    EXPECT_EQ(shown.height, 1080);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(vrGlRender->GetTextureSize(shown.texture, &w, &h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    // The picture sits at its place inside the full-size texture
    std::vector<uint32_t> placedPixels = readBack(shown.texture, 1920, 1080);
    EXPECT_EQ(vrNumberOf(placedPixels[(50 + 16) * 1920 + 100 + 32]), 9);
    EXPECT_EQ(vrNumberOf(placedPixels[10 * 1920 + 10]), -1);
    // A live source takes each new placed picture at the next tick, whatever its time
    CMediaSample *next = vrFrameSample(5000, 40, vrNumberColor(10), 64, 32);
    next->frame()->crop_right = 1920;
    next->frame()->crop_bottom = 1080;
    queue.push(next);
    tick(1);
    bool fresh = false;
    tick(2, &fresh);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(renderer.CurrentPicture().pts, 5000);
    // Placed at the origin this time, into the same texture
    EXPECT_EQ(renderer.CurrentPicture().texture, shown.texture);
    placedPixels = readBack(shown.texture, 1920, 1080);
    EXPECT_EQ(vrNumberOf(placedPixels[10 * 1920 + 10]), 10);
    // An ordinary frame brings the pool back to two entries
    queue.push(vrFrameSample(6000, 40, vrNumberColor(11)));
    tick(3);
    EXPECT_EQ(renderer.GetPoolSize(), 2);
}

TEST_F(VideoRenderTest, FailedAndSoundOnlyMediaShowTheirBuiltInPictures)
{
    int64_t failed = 0, audio = 0;
    ASSERT_TRUE(vrGlRender->LoadTextureFromResource(1920, 1080, nullptr, 218, &failed));
    ASSERT_TRUE(vrGlRender->LoadTextureFromResource(1024, 1024, nullptr, 213, &audio));
    m_textures.push_back(failed);
    m_textures.push_back(audio);
    renderer.SetFailedPicture(failed);
    renderer.SetAudioPicture(audio);
    startFile();

    // Reference: each picture drawn straight over the target
    auto reference = [&](int64_t picture) {
        const int64_t texture = target(96, 54);
        vrGlRender->SetRenderTarget(RTK_TEXTURE, texture);
        vrGlRender->ClearTarget(0xFF000000u);
        vrGlRender->SetDrawMode(1);
        const DrawDescription description{"main", "TextureColor_2D_Tech", nullptr, nullptr};
        vrGlRender->DrawTexture(picture, PointRect{}, SceneGeometry::BoxRect(0, 0, 96, 54), description);
        return readBack(texture, 96, 54);
    };
    auto near = [](const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
        int off = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)) > 8)
                    ++off;
        return off < static_cast<int>(a.size() / 50);
    };
    const std::vector<uint32_t> failedLook = reference(failed);
    const std::vector<uint32_t> audioLook = reference(audio);
    ASSERT_FALSE(near(failedLook, audioLook));

    EXPECT_TRUE(near(drawInto(96, 54, 0, -1), failedLook));
    // Not shown before the start
    const std::vector<uint32_t> before = drawInto(96, 54, -1, -1);
    EXPECT_EQ(before[54 / 2 * 96 + 48], 0xFF000000u);

    renderer.SetAudioOnly(true);
    EXPECT_TRUE(near(drawInto(96, 54, 0, 0), audioLook));
    renderer.SetAudioPictureShown(false);
    EXPECT_EQ(drawInto(96, 54, 0, 0)[54 / 2 * 96 + 48], 0xFF000000u);
}

TEST_F(VideoRenderTest, HiddenOrSwitchedOffVideoDrawsNothing)
{
    startFile();
    queue.push(vrFrameSample(0, 40, vrNumberColor(5)));
    tick(0);
    EXPECT_EQ(drawInto(16, 16, 0, 0, PointRect{}, false)[8 * 16 + 8], 0xFF000000u);
    EXPECT_FALSE(renderer.WasDrawn());
    renderer.SetVideoShown(false);
    EXPECT_EQ(centre(), 0xFF000000u);
    renderer.SetVideoShown(true);
    EXPECT_EQ(vrNumberOf(centre()), 5);
    EXPECT_TRUE(renderer.WasDrawn());
    EXPECT_EQ(renderer.GetPosition(), 0);
    renderer.MarkStopped();
    EXPECT_EQ(centre(), 0xFF000000u);
}

TEST_F(VideoRenderTest, AHalfSourceQuadIsPreRenderedAtItsSize)
{
    startFile();
    // Left half colour 1, right half colour 2
    queue.push(vrHalvesSample(32, 16));
    tick(0);
    const std::vector<uint32_t> pixels = drawInto(16, 16, 0, 0, SceneGeometry::BoxRect(16, 0, 16, 16));
    EXPECT_EQ(vrNumberOf(pixels[8 * 16 + 8]), 2);
    int32_t w = 0, h = 0;
    item->EffectTextureSize(0, &w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    EXPECT_NE(item->EffectTexture(0), 0);
}

TEST_F(VideoRenderTest, PlanarYuvIsPreRenderedWithItsOwnTechnique)
{
    // Planar upload keeps the three planes in one texture of kind 3
    CEngineFlags::threeTexYuv = true;
    startFile();
    AVFrame *frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = 16;
    frame->height = 16;
    av_frame_get_buffer(frame, 0);
    // Mid grey
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < (plane ? 8 : 16); ++y)
            std::memset(frame->data[plane] + y * frame->linesize[plane], plane ? 128 : 126, plane ? 8 : 16);
    auto *sample = new CMediaSample(frame, CMediaSample::KindVideo);
    av_frame_free(&frame);
    sample->setDuration(40);
    queue.push(sample);
    tick(0);
    EXPECT_EQ(vrGlRender->GetTextureKind(renderer.CurrentPicture().texture), 3);
    const uint32_t pixel = centre();
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    EXPECT_NEAR(r, g, 3);
    EXPECT_NEAR(g, b, 3);
    EXPECT_GT(r, 100);
    EXPECT_LT(r, 150);
    // The stage texture of the pre-render exists at the picture's size
    int32_t w = 0, h = 0;
    item->EffectTextureSize(0, &w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    const std::u16string status = renderer.GetStatusText();
    EXPECT_NE(status.find(u"PixelFormat     = yuv420p"), std::u16string::npos);
    EXPECT_NE(status.find(u"PlayStatus      = Playing"), std::u16string::npos);
    CEngineFlags::threeTexYuv = false;
}

TEST_F(VideoRenderTest, StatusTextWithoutDecodeQueueRepeatsTheLastText)
{
    startFile();
    queue.push(vrFrameSample(0, 40, vrNumberColor(1)));
    queue.push(vrFrameSample(40, 40, vrNumberColor(2)));
    tick(0);
    const std::u16string text = renderer.GetStatusText();
    EXPECT_EQ(text.rfind(u"VideoQueue      = 1/", 0), 0u);
    EXPECT_NE(text.find(u"Play/Decode     = 1/2\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"MaxTextureTime/s= "), std::u16string::npos);
    EXPECT_NE(text.find(u"CurrentPts      = 0/40\r\n"), std::u16string::npos);
    renderer.SetDecodeQueue(nullptr);
    tick(40);
    EXPECT_EQ(renderer.GetStatusText(), text);
}

// ---- Picture effects

namespace vrtest {
float vrParamValue(const EffectParamMap &map, const std::string &name)
{
    for (const auto &entry : map.entries)
        if (entry.second.name == name)
            return std::stof(entry.second.value);
    return -1000.0f;
}
} // namespace vrtest

TEST(VideoRenderEffects, ScreenBlinkRisesHoldsAndFallsOverItsCycle)
{
    CEffectInstance blink(u"Screen_blink");
    blink.ApplyPending();
    struct Case
    {
        uint32_t now;
        float a;
    };
    // Defaults: cycle 1800 ms, on 900 ms, ramp 225 ms
    for (const Case &c : {Case{0, 0.0f}, Case{112, 112.0f / 225}, Case{225, 1.0f}, Case{500, 1.0f},
                          Case{700, 200.0f / 225}, Case{899, 1.0f / 225}, Case{900, 0.0f}, Case{1799, 0.0f},
                          Case{1800 + 112, 112.0f / 225}}) {
        EffectParamMap map;
        CVideoRender::AddAnimationParameters(blink, c.now, &map);
        ASSERT_EQ(map.entries.size(), 1u);
        EXPECT_EQ(map.entries.begin()->second.type, "FLOAT");
        EXPECT_NEAR(vrParamValue(map, "a"), c.a, 1e-4) << "at " << c.now;
    }
    // A period of 110 makes the cycle 0: the colour stays off
    blink.SetParam(u"period", 2, u"110");
    blink.ApplyPending();
    EffectParamMap map;
    CVideoRender::AddAnimationParameters(blink, 1234, &map);
    EXPECT_EQ(vrParamValue(map, "a"), 0.0f);
}

TEST(VideoRenderEffects, RollOffsetRunsDownUnlessClockwise)
{
    for (const char16_t *name : {u"Roll", u"Horse_race_lamp"}) {
        CEffectInstance roll(name);
        roll.SetParam(u"period", 2, u"20");
        roll.ApplyPending();
        struct Case
        {
            const char16_t *clockwise;
            uint32_t now;
            float offset;
        };
        // Cycle 4050 ms
        for (const Case &c : {Case{nullptr, 0, 1.0f}, Case{nullptr, 1000, 3050.0f / 4050},
                              Case{u"false", 1000, 3050.0f / 4050}, Case{u"TRUE", 1000, 1000.0f / 4050},
                              Case{u"true", 4050 + 2025, 0.5f}, Case{u"True", 1000, 3050.0f / 4050}}) {
            if (c.clockwise) {
                roll.SetParam(u"clockwise", 1, c.clockwise);
                roll.ApplyPending();
            }
            EffectParamMap map;
            CVideoRender::AddAnimationParameters(roll, c.now, &map);
            EXPECT_NEAR(vrParamValue(map, "offset"), c.offset, 1e-4);
        }
        roll.SetParam(u"period", 2, u"110");
        roll.ApplyPending();
        EffectParamMap map;
        CVideoRender::AddAnimationParameters(roll, 77, &map);
        EXPECT_EQ(vrParamValue(map, "offset"), 0.0f);
    }
}

TEST(VideoRenderEffects, ScrollTextAdvancesItsPhaseByTheSpeedWithinThePeriod)
{
    struct Case
    {
        int scrollType;
        int interval;
        int speed;
        int period;
        std::vector<int> offsets;
    };
    // Horizontal: source 100 wide on 300: interval -1 = 200, period 300
    // Vertical: source rows 20 high in 50: interval -1 = 30, period 50
    for (const Case &c : {Case{1, -1, 120, 300, {120, 240, 60}}, Case{2, 10, 50, 110, {50, 100, 40}},
                          Case{3, -1, 20, 50, {20, 40, 10}}, Case{4, 5, 30, 25, {5, 10, 15}},
                          Case{0, 0, 30, 0, {0, 0, 0}}, Case{7, 0, 30, 0, {0, 0, 0}}}) {
        CEffectInstance scroll(u"ScrollText");
        scroll.SetParam(u"scrollType", 2, std::u16string(1, static_cast<char16_t>(u'0' + c.scrollType)).c_str());
        scroll.SetParam(u"srcTexInterval", 2, c.interval == -1 ? u"-1" : (c.interval == 10 ? u"10" : (c.interval == 5 ? u"5" : u"0")));
        scroll.SetParam(u"srcTexTotalWidth", 2, u"100");
        scroll.SetParam(u"dstTexTotalWidth", 2, u"300");
        scroll.SetParam(u"srcTexPerHeight", 2, u"20");
        scroll.SetParam(u"dstTexPerHeight", 2, u"50");
        const std::u16string speed = c.speed == 120 ? u"120" : (c.speed == 50 ? u"50" : (c.speed == 20 ? u"20" : u"30"));
        scroll.SetParam(u"speed", 2, speed.c_str());
        scroll.ApplyPending();
        scroll.SetPhase(c.scrollType == 0 ? 17 : 0);
        for (int offset : c.offsets) {
            EffectParamMap map;
            CVideoRender::AddAnimationParameters(scroll, 0, &map);
            ASSERT_EQ(map.entries.size(), 2u);
            EXPECT_EQ(map.entries.begin()->second.name, "periodLength");
            EXPECT_EQ(map.entries.begin()->second.type, "INT");
            EXPECT_EQ(vrParamValue(map, "periodLength"), c.period) << "type " << c.scrollType;
            EXPECT_EQ(vrParamValue(map, "offset"), offset) << "type " << c.scrollType;
            EXPECT_EQ(scroll.Phase(), offset);
        }
    }
}

TEST_F(VideoRenderTest, ScreenBlinkLaysItsColourOverThePictureByTheClock)
{
    startFile();
    queue.push(vrFrameSample(0, 40, vrNumberColor(6)));
    tick(0);
    auto *blink = new CEffectInstance(u"Screen_blink", vrSharedRender());
    blink->SetParam(u"r", 0, u"0");
    blink->SetParam(u"g", 0, u"0");
    blink->SetParam(u"b", 0, u"1");
    item->AddEffect(blink);
    item->SetEffectEnabled(blink, 1);
    item->ApplyPending();
    blink->ApplyPending();
    // Colour fully on in the middle of its on-time, off in the second half of the cycle
    setTick(1800 * 1000 + 500);
    renderer.MarkRedraw();
    const uint32_t on = centre();
    EXPECT_EQ(on & 0x00FFFFFFu, 0x0000FFu);
    setTick(1800 * 1000 + 1200);
    renderer.MarkRedraw();
    EXPECT_EQ(vrNumberOf(centre()), 6);
    // Without a redraw mark the last stage result is drawn again
    setTick(1800 * 1000 + 500);
    EXPECT_EQ(vrNumberOf(centre()), 6);
    blink->Release();
}

TEST_F(VideoRenderTest, RollTurnsThePictureRound)
{
    startFile();
    queue.push(vrHalvesSample(16, 16));
    tick(0);
    auto *roll = new CEffectInstance(u"Roll", vrSharedRender());
    roll->SetParam(u"rollWay", 2, u"1");
    roll->SetParam(u"clockwise", 1, u"true");
    item->AddEffect(roll);
    item->SetEffectEnabled(roll, 1);
    item->ApplyPending();
    roll->ApplyPending();
    // Half of the 4050 ms cycle: the halves change places
    setTick(4050 * 100 + 2025);
    renderer.MarkRedraw();
    std::vector<uint32_t> pixels = drawInto(16, 16);
    EXPECT_EQ(vrNumberOf(pixels[8 * 16 + 2]), 2);
    EXPECT_EQ(vrNumberOf(pixels[8 * 16 + 13]), 1);
    // At the start of the cycle the picture is as it was
    setTick(4050 * 100);
    renderer.MarkRedraw();
    pixels = drawInto(16, 16);
    EXPECT_EQ(vrNumberOf(pixels[8 * 16 + 2]), 1);
    EXPECT_EQ(vrNumberOf(pixels[8 * 16 + 13]), 2);
    // A switched-off effect is left out
    item->SetEffectEnabled(roll, 0);
    item->ApplyPending();
    setTick(4050 * 100 + 2025);
    renderer.MarkRedraw();
    pixels = drawInto(16, 16);
    EXPECT_EQ(vrNumberOf(pixels[8 * 16 + 2]), 1);
    roll->Release();
}

// ---- Real media

TEST_F(VideoRenderTest, DecodedClipShowsTheFrameTheClockChooses)
{
    const std::string path = vrNumberedClip();
    ASSERT_FALSE(path.empty());
    FFPlayer *player = new FFPlayer;
    player->Init();
    ASSERT_TRUE(player->Open(std::u16string(path.begin(), path.end()).c_str()));
    CQueue *decoded = player->GetVideoQueue();
    ASSERT_NE(decoded, nullptr);
    renderer.SetDecodeQueue(decoded);
    renderer.SetFileName(std::u16string(path.begin(), path.end()));
    renderer.SetDuration(player->GetDuration());
    startFile();
    player->Play();

    int64_t now = 0;
    for (; now < 1960 && !::testing::Test::HasFailure(); now += 16) {
        // The decoder keeps the queue filled; wait (bounded) until it is
        for (int i = 0; i < 5000 && decoded->count() == 0 && !renderer.IsEndOfStream(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        tick(now);
        // The frame covering most of [now, now + 16), a tie keeping the earlier one
        const int64_t k = now / 40;
        const int64_t first = std::min<int64_t>((k + 1) * 40, now + 16) - now;
        const int64_t second = std::max<int64_t>(0, now + 16 - (k + 1) * 40);
        const int expected = static_cast<int>(second > first ? k + 1 : k);
        EXPECT_EQ(renderer.CurrentPicture().pts, expected * 40) << "at " << now;
        EXPECT_EQ(vrNumberOf(centre(32, 24)), expected) << "at " << now;
    }
    EXPECT_EQ(renderer.GetDropCount(), 0);
    // Far ahead: late frames are skipped until the clock is met
    for (int i = 0; i < 20; ++i) {
        for (int w = 0; w < 2000 && decoded->count() == 0 && !renderer.IsEndOfStream(); ++w)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        tick(now + 5000);
    }
    EXPECT_TRUE(renderer.IsEndOfStream());
    EXPECT_EQ(renderer.GetEndError(), 0);
    EXPECT_TRUE(renderer.IsFinished());
    EXPECT_EQ(renderer.GetDuration(), 2000);
    renderer.SetDecodeQueue(nullptr);
    player->Close();
    player->Release();
}

TEST_F(VideoRenderTest, FieldsOfAnInterlacedFrameAreShownInTheFramesOrder)
{
    struct Case
    {
        int32_t mode;
        bool topFirst;
        std::vector<int> shown;
    };
    // Even rows (top field) carry colour 1, odd rows colour 2
    for (const Case &c : {Case{2, true, {1, 2}}, Case{2, false, {2, 1}}, Case{0, true, {2}}, Case{0, false, {1}},
                          Case{1, true, {1}}, Case{1, false, {2}}}) {
        queue.clear();
        renderer.Close();
        renderer.SetDecodeQueue(&queue);
        renderer.SetDeinterlaceMode(c.mode);
        startFile();
        CMediaSample *sample = vrInterlacedSample(0, 40, vrNumberColor(1), c.topFirst);
        AVFrame *frame = sample->frame();
        for (int y = 1; y < 16; y += 2) {
            auto *row = reinterpret_cast<uint32_t *>(frame->data[0] + y * frame->linesize[0]);
            for (int x = 0; x < 16; ++x)
                row[x] = vrNumberColor(2);
        }
        queue.push(sample);
        tick(0);
        EXPECT_EQ(vrNumberOf(centre()), c.shown[0]) << "mode " << c.mode << " top first " << c.topFirst;
        if (c.shown.size() > 1) {
            tick(0);
            tick(21);
            EXPECT_EQ(renderer.CurrentPicture().pts, 20);
            EXPECT_EQ(vrNumberOf(centre()), c.shown[1]) << "mode " << c.mode << " top first " << c.topFirst;
        }
    }
}

TEST_F(VideoRenderTest, PicturesComeBackAfterTheTexturesWereGivenUp)
{
    startFile();
    queue.push(vrFrameSample(0, 40, vrNumberColor(1)));
    queue.push(vrFrameSample(40, 40, vrNumberColor(2)));
    queue.push(vrFrameSample(80, 40, vrNumberColor(3)));
    tick(0);
    EXPECT_EQ(vrNumberOf(centre()), 1);
    const int32_t before = vrGlRender->textureCount();
    renderer.ReleaseTextures();
    EXPECT_EQ(vrGlRender->textureCount(), before - 1);
    // Nothing to draw until a frame arrives again
    EXPECT_EQ(centre(), 0xFF000000u);
    tick(40);
    EXPECT_EQ(vrNumberOf(centre()), 2);
    tick(80);
    tick(81);
    EXPECT_EQ(vrNumberOf(centre()), 3);
}

TEST_F(VideoRenderTest, EndTestsFollowTheSwitchesAndThePreviewMode)
{
    startFile();
    renderer.SetDuration(500);
    renderer.SetDuration(-1);
    queue.push(vrFrameSample(0, 40, vrNumberColor(1)));
    queue.push(vrFrameSample(40, 40, vrNumberColor(2)));
    queue.push(vrEndSample(0));
    tick(0);
    tick(40);
    tick(50);
    ASSERT_TRUE(renderer.IsEndOfStream());
    struct Case
    {
        bool decode;
        bool render;
        int32_t preview;
        int64_t at;
        bool finished;
    };
    for (const Case &c : {Case{true, true, 0, 79, false}, Case{true, true, 0, 80, true},
                          Case{true, true, 1, 80, false}, Case{true, true, 1, 500, true},
                          Case{false, true, 0, 499, false}, Case{false, true, 0, 500, true},
                          Case{true, false, 0, 0, true}}) {
        renderer.SetDecodeEnabled(c.decode);
        renderer.SetRenderEnabled(c.render);
        renderer.SetPreviewMode(c.preview);
        tick(c.at);
        EXPECT_EQ(renderer.IsFinished(), c.finished)
            << "decode " << c.decode << " render " << c.render << " preview " << c.preview << " at " << c.at;
    }
    // A seek under way is never finished
    renderer.SetDecodeEnabled(true);
    renderer.SetRenderEnabled(true);
    renderer.SetPreviewMode(0);
    renderer.Seek(0);
    tick(1000);
    EXPECT_FALSE(renderer.IsFinished());
}

TEST_F(VideoRenderTest, QueueQuestionsAndLagFollowTheSwitches)
{
    startFile();
    EXPECT_FALSE(renderer.HasFrame(true));
    EXPECT_FALSE(renderer.HasFrame(false));
    queue.push(vrFrameSample(0, 40, vrNumberColor(1)));
    EXPECT_TRUE(renderer.HasFrame(false));
    tick(0);
    EXPECT_TRUE(renderer.HasFrame(true));
    EXPECT_FALSE(renderer.HasFrame(false));
    renderer.SetRenderEnabled(false);
    EXPECT_TRUE(renderer.HasFrame(true));
    renderer.SetRenderEnabled(true);

    FixedClock clock(250);
    EXPECT_EQ(renderer.GetLag(), 0);
    renderer.SetFileClock(&clock);
    EXPECT_EQ(renderer.GetLag(), 250);
    renderer.SetRenderItem(nullptr);
    EXPECT_EQ(renderer.GetLag(), 0);
    EXPECT_TRUE(renderer.HasFrame(false));
    renderer.SetRenderItem(item);
    renderer.SetFileClock(nullptr);
    // Frames are not uploaded without an item to show them
    renderer.SetRenderItem(nullptr);
    queue.push(vrFrameSample(40, 40, vrNumberColor(2)));
    tick(40);
    EXPECT_EQ(renderer.GetUploadedCount(), 1);
    EXPECT_EQ(queue.count(), 0);
    renderer.SetRenderItem(item);
}

TEST_F(VideoRenderTest, SeekOnTheDecodedClipShowsTheTargetFrameFirst)
{
    const std::string path = vrNumberedClip();
    ASSERT_FALSE(path.empty());
    FFPlayer *player = new FFPlayer;
    player->Init();
    ASSERT_TRUE(player->Open(std::u16string(path.begin(), path.end()).c_str()));
    CQueue *decoded = player->GetVideoQueue();
    ASSERT_NE(decoded, nullptr);
    renderer.SetDecodeQueue(decoded);
    startFile();
    player->Play();
    auto waitForSample = [&] {
        for (int i = 0; i < 5000 && decoded->count() == 0 && !renderer.IsEndOfStream(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    for (int64_t now = 0; now < 200; now += 16) {
        waitForSample();
        tick(now);
    }
    EXPECT_EQ(vrNumberOf(centre(32, 24)), 4);

    // The media object pauses, seeks source and renderer, then plays on at the target
    renderer.Pause();
    // The frame covering the target comes first, whatever the clock says
    player->Seek(1010);
    renderer.Seek(1010);
    // The held picture may be offered again for a redraw: wait for a different picture
    const int64_t heldPts = renderer.CurrentPicture().pts;
    for (int i = 0; i < 200 && !(renderer.IsNotSeeking() && renderer.CurrentPicture().pts != heldPts); ++i) {
        waitForSample();
        tick(0);
    }
    ASSERT_TRUE(renderer.IsNotSeeking());
    EXPECT_EQ(renderer.CurrentPicture().pts, 1000);
    EXPECT_EQ(vrNumberOf(centre(32, 24)), 25);
    renderer.Play();
    for (int64_t now = 1010; now < 1200; now += 16) {
        waitForSample();
        tick(now);
    }
    EXPECT_EQ(vrNumberOf(centre(32, 24)), 29);
    EXPECT_EQ(renderer.GetDropCount(), 0);
    renderer.SetDecodeQueue(nullptr);
    player->Close();
    player->Release();
}

TEST_F(VideoRenderTest, WatermarkIsDrawnOverThePicture)
{
    int64_t mark = 0;
    ASSERT_TRUE(vrGlRender->CreateTexture(16, 16, 1, 1, &mark));
    m_textures.push_back(mark);
    vrGlRender->SetRenderTarget(RTK_TEXTURE, mark);
    vrGlRender->ClearTarget(0xFF0000FFu);
    renderer.SetWatermarkPicture(mark);
    startFile();
    queue.push(vrFrameSample(0, 40, vrNumberColor(3)));
    tick(0);
    EXPECT_EQ(vrNumberOf(drawInto(16, 16)[8 * 16 + 8]), 3);
    EXPECT_EQ(drawInto(16, 16, 0, 0, PointRect{}, true, true)[8 * 16 + 8] & 0x00FFFFFFu, 0x0000FFu);
}

TEST_F(VideoRenderTest, EffectOutputSizeSetsTheStageAndCodeEffectsAreKeptOnTheInstance)
{
    startFile();
    queue.push(vrFrameSample(0, 40, vrNumberColor(3)));
    tick(0);
    auto *invert = new CEffectInstance(u"Invert", vrSharedRender());
    invert->SetOutputSize(8, 4);
    auto *wave = new CEffectInstance(u"WaveEffect", vrSharedRender());
    for (CEffectInstance *effect : {invert, wave}) {
        item->AddEffect(effect);
        item->SetEffectEnabled(effect, 1);
        effect->ApplyPending();
    }
    item->ApplyPending();
    renderer.MarkRedraw();
    drawInto(16, 16);
    // Two stages: the shader effect at its output size, then the code effect at the same size
    int32_t w = 0, h = 0;
    item->EffectTextureSize(0, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    item->EffectTextureSize(1, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(item->EffectTextureIndex(), 0);
    EXPECT_EQ(invert->CompiledEffect(), nullptr);
    void *compiled = wave->CompiledEffect();
    EXPECT_NE(compiled, nullptr);
    renderer.MarkRedraw();
    drawInto(16, 16);
    EXPECT_EQ(wave->CompiledEffect(), compiled);
    invert->Release();
    wave->Release();
}

TEST_F(VideoRenderTest, DecodedH264PicturesAreDrawnWithoutSkips)
{
    const std::string path = playbackmedia::h264Aac();
    ASSERT_FALSE(path.empty());
    FFPlayer *player = new FFPlayer;
    player->Init();
    ASSERT_TRUE(player->Open(std::u16string(path.begin(), path.end()).c_str()));
    player->EnableStream(true, false);
    CQueue *decoded = player->GetVideoQueue();
    ASSERT_NE(decoded, nullptr);
    renderer.SetDecodeQueue(decoded);
    renderer.SetSourceType(2);
    ASSERT_TRUE(renderer.Open(160, 120, 0));
    renderer.Play();
    player->Play();
    std::vector<int64_t> shownPts;
    for (int64_t now = 0; now < 600; now += 16) {
        for (int i = 0; i < 5000 && decoded->count() == 0 && !renderer.IsEndOfStream(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bool fresh = false;
        tick(now, &fresh);
        // Until something is drawn every tick reports a new picture
        EXPECT_TRUE(fresh);
        if (shownPts.empty() || shownPts.back() != renderer.CurrentPicture().pts)
            shownPts.push_back(renderer.CurrentPicture().pts);
    }
    // Every 40 ms frame of the first 600 ms was shown once, in order
    ASSERT_GE(shownPts.size(), 15u);
    for (size_t i = 0; i < shownPts.size(); ++i)
        EXPECT_EQ(shownPts[i], static_cast<int64_t>(i) * 40);
    EXPECT_EQ(renderer.GetDropCount(), 0);
    EXPECT_EQ(renderer.GetWidth(), 160);
    EXPECT_EQ(renderer.GetHeight(), 120);
    EXPECT_EQ(renderer.GetFrameDuration(), 40);
    // The test picture is drawn: not a black target
    const std::vector<uint32_t> pixels = drawInto(160, 120);
    int lit = 0;
    for (uint32_t p : pixels)
        lit += (p & 0x00FFFFFFu) > 0x00202020u ? 1 : 0;
    EXPECT_GT(lit, static_cast<int>(pixels.size() / 4));
    const std::u16string status = renderer.GetStatusText();
    EXPECT_NE(status.find(u"PixelFormat     = yuv420p"), std::u16string::npos);
    renderer.SetDecodeQueue(nullptr);
    player->Close();
    player->Release();
}

TEST_F(VideoRenderTest, SixtyFramesPerSecondIsSeenFromSixteenOrSeventeenMsFrames)
{
    struct Case
    {
        int64_t duration;
        bool sixty;
    };
    for (const Case &c : {Case{40, false}, Case{33, false}, Case{17, true}, Case{16, true}, Case{20, false}}) {
        CVideoRender fresh;
        CQueue input;
        input.open("VideoRenderInput", CQueue::kUnlimited);
        fresh.SetRenderer(vrSharedRender());
        fresh.SetDecodeQueue(&input);
        fresh.SetRenderItem(item);
        fresh.SetSourceType(2);
        ASSERT_TRUE(fresh.Open(16, 16, 0));
        fresh.Play();
        input.push(vrFrameSample(0, c.duration, vrNumberColor(1)));
        bool newPicture = false;
        fresh.PrepareFrame(0, 0, PLAY_PROPERTY{}, 0, item, nullptr, false, &newPicture, 0, 16);
        EXPECT_EQ(fresh.Is60Fps(), c.sixty) << c.duration;
        EXPECT_EQ(fresh.GetFrameDuration(), c.duration);
        fresh.Close();
    }
}

TEST_F(VideoRenderTest, AFileWithOneFrameEndsButAFileWithoutFramesDoesNot)
{
    struct Case
    {
        bool frame;
        bool finished;
    };
    for (const Case &c : {Case{true, true}, Case{false, false}}) {
        queue.clear();
        renderer.Close();
        renderer.SetDecodeQueue(&queue);
        startFile();
        if (c.frame)
            queue.push(vrFrameSample(0, 40, vrNumberColor(1)));
        queue.push(vrEndSample(0));
        tick(0);
        tick(10);
        tick(5000);
        EXPECT_TRUE(renderer.IsEndOfStream());
        EXPECT_EQ(renderer.IsFinished(), c.finished) << "with a frame: " << c.frame;
    }
}

TEST_F(VideoRenderTest, StatisticsWindowKeepsTheShortestDecodeQueueOfTheLastSecond)
{
    setTick(0);
    startFile();
    for (int i = 0; i < 5; ++i)
        queue.push(vrFrameSample(i * 40, 40, vrNumberColor(i)));
    tick(0);
    tick(40);
    tick(80);
    EXPECT_NE(renderer.GetStatusText().find(u"MinQueueSize/s  = 0\r\n"), std::u16string::npos);
    // A second later the window closes with the shortest length it saw (5, 4, 3)
    setTick(1000);
    tick(120);
    const std::u16string status = renderer.GetStatusText();
    EXPECT_NE(status.find(u"MinQueueSize/s  = 3\r\n"), std::u16string::npos);
    EXPECT_NE(status.find(u"VideoQueue      = 1/2147483647 40(ms)\r\n"), std::u16string::npos);
    EXPECT_NE(status.find(u"Drop/Break      = 0/0\r\n"), std::u16string::npos);
    EXPECT_NE(status.find(u"EndOfStream     = false\r\n"), std::u16string::npos);
}
