// Encoding runs and output frames on the engine's frame cycle: a frame-stepped run of a fixed
// length, real-time pacing at the output's rate, refused and failed starts, cancelling.

#include "captureengine.h"

#include "engine/core/cencodedriver.h"
#include "engine/core/cengineclock.h"
#include "engine/core/cndioutput.h"
#include "engine/core/crendertargetcapture.h"
#include "engine/core/cprogramlistrender.h"
#include "engine/core/ctextconv.h"
#include "engine/core/izorvaneoutput.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <atomic>
#include <mutex>
#include <thread>

class CaptureEncode : public CaptureEngineTest
{
protected:
    // ffprobe's count of the first video stream's frames, its size and codec ("key=value" lines)
    static QString probeVideo(const std::string &file)
    {
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/ffprobe"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                     QStringLiteral("v:0"), QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
                     QStringLiteral("stream=nb_read_frames,width,height,codec_name"), QStringLiteral("-of"),
                     QStringLiteral("default=nw=1"), QString::fromStdString(file)});
        if (!probe.waitForFinished(60000))
            return QString();
        return QString::fromUtf8(probe.readAllStandardOutput());
    }

    void SetUp() override
    {
        CaptureEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        canvas = newTarget(2, 320, 180);
        red = newTarget(3, 64, 64, 0xFFFF0000u);
        // The red picture covers the middle of the canvas
        newItem(red, box(0, 0, 64, 64), canvas, box(128, 58, 64, 64));
        engine->encodeDriver()->setListeners(
            [this](int32_t type, int64_t duration) {
                std::lock_guard<std::mutex> guard(lock);
                events.push_back("start " + std::to_string(type) + " " + std::to_string(duration));
            },
            [this](int32_t type) {
                std::lock_guard<std::mutex> guard(lock);
                events.push_back("end " + std::to_string(type));
            });
    }

    EncodeOutputSettings settings(double fps, int32_t durationMs) const
    {
        EncodeOutputSettings s;
        s.width = 160;
        s.height = 90;
        s.fps = fps;
        s.durationMs = durationMs;
        s.inputCount = 1;
        s.inputs[0] = canvas;
        s.inputRects[0] = box(0, 0, 320, 180);
        return s;
    }

    HRESULT start(tagEncodeType type)
    {
        return callWithFrames([&] { return com->StartEncode(type); });
    }

    std::vector<std::string> listenerEvents()
    {
        std::lock_guard<std::mutex> guard(lock);
        return events;
    }

    // Records reach the host on the play-status thread: waits (bounded) for the end of a run
    bool waitForEnd()
    {
        return callback.waitForStatus([](const EnginePlayStatus &s) { return s.category == PSC_ENCODE && s.kind == 22; });
    }

    size_t countKind(int32_t kind)
    {
        size_t n = 0;
        for (const EnginePlayStatus &status : encodeStatuses())
            n += status.kind == kind ? 1 : 0;
        return n;
    }

    IZorvaneRenderTarget *canvas = nullptr;
    IZorvaneRenderTarget *red = nullptr;
    std::mutex lock;
    std::vector<std::string> events;
};

TEST_F(CaptureEncode, AFrameSteppedRunOfTenSecondsAtTwentyFiveGivesTwoHundredAndFiftyFrames)
{
    CaptureTestOutput *output = newOutput(settings(25.0, 10000));
    runFrames(1);
    ASSERT_EQ(start(ET_OFFLINE), S_OK);
    EXPECT_TRUE(engine->encodeDriver()->frameStepped());
    // Whatever the wall clock does, the run ends after its frames
    for (int i = 0; i < 400 && engine->encodeDriver()->encoding(); ++i)
        runFrames(1);
    ASSERT_FALSE(engine->encodeDriver()->encoding());
    ASSERT_TRUE(output->waitForFrames(250));
    runFrames(5);
    const std::vector<CaptureTestOutput::Received> frames = output->received();
    ASSERT_EQ(frames.size(), 250u);
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i].pts, static_cast<int64_t>(i) * 40) << i;
        ASSERT_EQ(frames[i].width, 160);
        ASSERT_EQ(frames[i].height, 90);
    }
    // Each frame is the composed canvas: the red picture in its middle
    EXPECT_EQ(frames[0].centre, 0xFF0000u);
    EXPECT_EQ(frames[249].centre, 0xFF0000u);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(countKind(22), 1u);
    // Progress rises with the frames and stays below the whole
    std::vector<EnginePlayStatus> progress;
    for (const EnginePlayStatus &status : encodeStatuses())
        if (status.kind == 21)
            progress.push_back(status);
    ASSERT_GE(progress.size(), 200u);
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i - 1].object, progress[i].object);
    EXPECT_EQ(progress.front().object, 0);
    EXPECT_GE(progress.back().object, 98);
    EXPECT_LT(progress.back().object, 100);
    EXPECT_EQ(output->startCalls(), 1);
    EXPECT_EQ(output->stopCalls(), 1);
    EXPECT_EQ(listenerEvents(), (std::vector<std::string>{"start 1 10000", "end 1"}));
}

TEST_F(CaptureEncode, ARealTimeOutputGetsAFrameEveryIntervalOfRenderClockAndEndsAfterItsLength)
{
    CaptureTestOutput *output = newOutput(settings(25.0, 1000));
    output->readAtOnce(true);
    runFrames(1);
    ASSERT_EQ(start(ET_REALTIME), S_OK);
    EXPECT_FALSE(engine->encodeDriver()->frameStepped());
    for (int i = 0; i < 400 && engine->encodeDriver()->encoding(); ++i)
        runFrames(1);
    ASSERT_FALSE(engine->encodeDriver()->encoding());
    runFrames(3);
    const std::vector<CaptureTestOutput::Received> frames = output->received();
    // About one second at 25 frames per second, stamped on the 40 ms grid of the first frame
    ASSERT_GE(frames.size(), 20u);
    ASSERT_LE(frames.size(), 27u);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].pts - frames[i - 1].pts, 40) << i;
    EXPECT_EQ(frames.back().centre, 0xFF0000u);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(countKind(22), 1u);
    EXPECT_EQ(output->stopCalls(), 1);
    EXPECT_EQ(listenerEvents(), (std::vector<std::string>{"start 0 1000", "end 0"}));
}

// Outputs that take the same picture at the same size share one read-back a frame; an output of
// another region of the same canvas gets its own picture
TEST_F(CaptureEncode, OutputsOfOnePictureShareItsReadBackAndOthersKeepTheirOwn)
{
    CaptureTestOutput *first = newOutput(settings(25.0, 1000));
    CaptureTestOutput *second = newOutput(settings(25.0, 1000));
    EncodeOutputSettings corner = settings(25.0, 1000);
    corner.inputRects[0] = box(0, 0, 100, 100);
    CaptureTestOutput *other = newOutput(corner);
    // Streams running beside each other, each fed at its rate by the frame cycle
    for (CaptureTestOutput *output : {first, second, other}) {
        output->readAtOnce(true);
        ASSERT_EQ(output->StartOutput(), S_OK);
    }
    for (int i = 0; i < 400 && !(first->received().size() >= 10 &&
                                 second->received().size() >= 10 && other->received().size() >= 10);
         ++i)
        runFrames(1);
    for (CaptureTestOutput *output : {first, second, other})
        output->StopOutput();
    runFrames(3);
    for (CaptureTestOutput *output : {first, second, other}) {
        SCOPED_TRACE(output == other ? "the corner" : "the whole canvas");
        const std::vector<CaptureTestOutput::Received> frames = output->received();
        ASSERT_GE(frames.size(), 10u);
        for (const CaptureTestOutput::Received &frame : frames) {
            ASSERT_EQ(frame.width, 160);
            ASSERT_EQ(frame.height, 90);
            if (output == other)
                ASSERT_NE(frame.centre, 0xFF0000u) << "the red picture is outside the corner";
            else
                ASSERT_EQ(frame.centre, 0xFF0000u);
        }
    }
}

TEST_F(CaptureEncode, TheReferMediaBoundsTheRunAndStampsTheFrames)
{
    auto *media = new CaptureTestMedia(320, 180, 0xFF00FF00u);
    objects.push_back(static_cast<IZorvaneMedia *>(media));
    media->m_length = 5000;
    media->m_position = 2500;
    media->m_presentation = 1234;
    EncodeOutputSettings s = settings(25.0, 0);
    s.referFile = media;
    CaptureTestOutput *output = newOutput(s);
    runFrames(1);
    ASSERT_EQ(start(ET_REALTIME), S_OK);
    runFrames(10);
    ASSERT_TRUE(output->waitForFrames(1));
    EXPECT_EQ(output->received().front().pts, 1234);
    ASSERT_TRUE(callback.waitForStatus([](const EnginePlayStatus &s) { return s.category == PSC_ENCODE && s.kind == 21 && s.object == 50; }));
    media->m_status = PS_PLAY_COMPLETE;
    runFrames(2);
    EXPECT_FALSE(engine->encodeDriver()->encoding());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(countKind(22), 1u);
    EXPECT_EQ(listenerEvents(), (std::vector<std::string>{"start 0 5000", "end 0"}));
}

TEST_F(CaptureEncode, StartsThatCannotRunAreRefusedAndChangeNothing)
{
    // No output at all
    EXPECT_EQ(start(ET_OFFLINE), E_FAIL);
    // An output with neither a refer file nor a length
    CaptureTestOutput *output = newOutput(settings(25.0, 0));
    EXPECT_EQ(start(ET_REALTIME), E_FAIL);
    EXPECT_EQ(output->startCalls(), 0);
    // The output's own failure is answered as it is and leaves the engine idle
    output->setSettings(settings(25.0, 60000));
    output->failStartWith(static_cast<HRESULT>(0x80070005));
    EXPECT_EQ(start(ET_OFFLINE), static_cast<HRESULT>(0x80070005));
    EXPECT_FALSE(engine->encodeDriver()->encoding());
    runFrames(5);
    EXPECT_TRUE(output->received().empty());
    EXPECT_TRUE(encodeStatuses().empty());
    EXPECT_TRUE(listenerEvents().empty());
    // Once the output opens, the same run starts; a second start while it runs is refused
    output->failStartWith(S_OK);
    EXPECT_EQ(start(ET_OFFLINE), S_OK);
    EXPECT_EQ(start(ET_OFFLINE), E_FAIL);
    EXPECT_EQ(output->startCalls(), 2);
    EXPECT_TRUE(engine->encodeDriver()->encoding());
    // Two outputs: refused
    EXPECT_EQ(callWithFrames([&] { return com->CancelEncode(); }), S_OK);
    newOutput(settings(25.0, 2000));
    EXPECT_EQ(start(ET_REALTIME), E_FAIL);
    EXPECT_FALSE(engine->encodeDriver()->encoding());
}

TEST_F(CaptureEncode, CancelEndsTheRunStopsTheOutputAndTheClockRunsFreeAgain)
{
    CaptureTestOutput *output = newOutput(settings(25.0, 60000));
    runFrames(1);
    ASSERT_EQ(start(ET_OFFLINE), S_OK);
    runFrames(10);
    ASSERT_TRUE(output->waitForFrames(10));
    EXPECT_EQ(output->received()[9].pts, 360);
    EXPECT_EQ(callWithFrames([&] { return com->CancelEncode(); }), S_OK);
    EXPECT_FALSE(engine->encodeDriver()->encoding());
    EXPECT_EQ(output->stopCalls(), 1);
    EXPECT_EQ(countKind(22), 0u);
    // A stopped output takes no further frames, and the render clock follows the engine clock
    for (int i = 0; i < 5000 && output->QueuedFrameCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(output->QueuedFrameCount(), 0u);
    const size_t before = output->waitForFrames(0) ? output->received().size() : 0;
    runFrames(5);
    EXPECT_EQ(output->received().size(), before);
    EXPECT_GT(CEngineClock::GetRenderClock(), 1700000000000LL);
    EXPECT_EQ(listenerEvents(), (std::vector<std::string>{"start 1 60000", "end 1"}));
    // Cancelling again is harmless
    EXPECT_EQ(callWithFrames([&] { return com->CancelEncode(); }), S_OK);
}

TEST_F(CaptureEncode, AFrameSteppedRecordingOfTheEngineOutputIsARealFileOfAllItsFrames)
{
    IZorvaneOutput *output = nullptr;
    ASSERT_EQ(com->CreateOutput2(&output), S_OK);
    objects.push_back(output);
    const std::string file = tempPath("recording.mp4");
    IZorvaneRenderObject *inputs[1] = {canvas};
    const PointRect placements[1] = {box(0, 0, 320, 180)};
    ASSERT_EQ(output->SetVideoInput(inputs, placements, nullptr, 1), S_OK);
    ASSERT_EQ(output->SetVideoEncodeParam(28, 320, 180, 25, 400), S_OK);
    output->SetAudioCaptureDeviceIndex(-2);
    output->SetEncodeDuration(10000);
    const std::u16string url = CTextConv::toUtf16(file.c_str());
    ASSERT_EQ(output->SetOutputUrl(url.c_str()), S_OK);
    runFrames(1);
    ASSERT_EQ(start(ET_OFFLINE), S_OK);
    for (int i = 0; i < 150 && engine->encodeDriver()->encoding(); ++i)
        runFrames(1);
    // Halfway, the file as a crash would leave it already plays: its first fragments are complete
    // (the recording keeps no index of its own in memory until the end)
    const std::string cut = tempPath("cut.mp4");
    bool cutPlays = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!cutPlays && std::chrono::steady_clock::now() < deadline) {
        QFile::remove(QString::fromStdString(cut));
        QFile::copy(QString::fromStdString(file), QString::fromStdString(cut));
        const QString partial = probeVideo(cut);
        const int at = partial.indexOf(QStringLiteral("nb_read_frames="));
        cutPlays = at >= 0 && partial.mid(at + 15).section(QLatin1Char('\n'), 0, 0).toInt() >= 100;
        if (!cutPlays)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(cutPlays) << probeVideo(cut).toStdString();
    for (int i = 0; i < 600 && engine->encodeDriver()->encoding(); ++i)
        runFrames(1);
    ASSERT_FALSE(engine->encodeDriver()->encoding());
    ASSERT_TRUE(waitForEnd());

    const QString text = probeVideo(file);
    EXPECT_TRUE(text.contains(QStringLiteral("codec_name=h264"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("width=320"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("height=180"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("nb_read_frames=250"))) << text.toStdString();

    // The middle of a late frame shows the red picture of the canvas
    QProcess grab;
    const std::string still = tempPath("frame.png");
    grab.start(QStringLiteral("/usr/bin/ffmpeg"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), QString::fromStdString(file),
                QStringLiteral("-vf"), QStringLiteral("select=eq(n\\,200)"), QStringLiteral("-frames:v"),
                QStringLiteral("1"), QString::fromStdString(still)});
    ASSERT_TRUE(grab.waitForFinished(60000));
    const QImage frame(QString::fromStdString(still));
    ASSERT_FALSE(frame.isNull());
    const QColor centre = frame.pixelColor(160, 90);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    EXPECT_LT(centre.blue(), 60);
}

TEST_F(CaptureEncode, TargetCapturesTakeEveryFrameOfAFrameSteppedRunAtItsClock)
{
    CaptureTestOutput *output = newOutput(settings(25.0, 2000));
    IZorvaneOutput *ndi = nullptr;
    ASSERT_EQ(com->CreateNdiOutput(&ndi), S_OK);
    objects.push_back(ndi);
    CRenderTargetCapture *capture = dynamic_cast<CNdiOutput *>(ndi)->capture();
    ASSERT_NE(capture, nullptr);
    IZorvaneRenderObject *inputs[1] = {canvas};
    const PointRect from[1] = {box(0, 0, 320, 180)};
    const PointRect to[1] = {box(0, 0, 64, 36)};
    ASSERT_EQ(capture->SetCaptureInput(inputs, from, to, 1), S_OK);
    capture->SetTargetTextureSize(64, 36);
    capture->SetCaptureFPS(5);
    // The engine's first frame runs at render clock 0: enabled after it, the capture's frames
    // before the run carry the engine clock
    runFrames(1);
    capture->SetEnable(1);
    // The capture's reader, as the NDI sender reads it
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::vector<std::pair<int64_t, uint32_t>> read;
    std::thread reader([&] {
        std::vector<uint8_t> buffer(64 * 36 * 4);
        while (!stop.load()) {
            int32_t size = static_cast<int32_t>(buffer.size());
            int64_t pts = 0;
            int32_t w = 0;
            int32_t h = 0;
            if (!capture->ReadFrame(buffer.data(), &size, &pts, &w, &h)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            // Frames taken before the run carry the engine clock
            if (pts > 1000000)
                continue;
            const size_t at = (18 * 64 + 32) * 4;
            std::lock_guard<std::mutex> guard(lock);
            read.emplace_back(pts, static_cast<uint32_t>(buffer[at + 2]) << 16 |
                                       static_cast<uint32_t>(buffer[at + 1]) << 8 | buffer[at]);
        }
    });
    runFrames(1);
    ASSERT_EQ(start(ET_OFFLINE), S_OK);
    for (int i = 0; i < 200 && engine->encodeDriver()->encoding(); ++i)
        runFrames(1);
    EXPECT_FALSE(engine->encodeDriver()->encoding());
    for (int i = 0; i < 5000; ++i) {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (read.size() >= 50)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop = true;
    reader.join();
    // Not paced at its own rate of 5: one frame per encoder frame, stamped with the run's clock
    std::string stamps;
    for (const auto &frame : read)
        stamps += std::to_string(frame.first) + " ";
    ASSERT_EQ(read.size(), 50u) << stamps;
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].first, static_cast<int64_t>(i) * 40) << i;
    EXPECT_EQ(read.back().second, 0xFF0000u);
    EXPECT_TRUE(output->waitForFrames(50));
    capture->SetEnable(0);
}
