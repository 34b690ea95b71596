// Encoders and the stream output writing MP4 recordings; files checked with ffprobe.

#include "engine/core/cbstr.h"
#include "engine/core/coutput.h"
#include "engine/core/crendertargetcapture.h"
#include "engine/render/ffmediaaudioencoder.h"
#include "engine/render/ffmediah264encoder.h"
#include "engine/render/ffmediah265encoder.h"
#include "engine/render/ffmuxer.h"
#include "engine/render/iffencoderdelegate.h"
#include "outputfixture.h"
#include "renderfixture.h"

#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

using namespace outputtest;

namespace {

class PacketLog : public IFFEncoderDelegate
{
public:
    void OnPacket(AVPacket *packet, FFMediaEncoder *) override
    {
        std::lock_guard<std::mutex> guard(lock);
        pts.push_back(packet->pts);
        keys.push_back((packet->flags & AV_PKT_FLAG_KEY) != 0);
    }
    std::mutex lock;
    std::vector<int64_t> pts;
    std::vector<bool> keys;
};

AVFrame *yuvFrame(int w, int h, int64_t pts)
{
    AVFrame *frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = w;
    frame->height = h;
    av_frame_get_buffer(frame, 64);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < (p ? h / 2 : h); ++y)
            memset(frame->data[p] + y * frame->linesize[p], static_cast<int>(pts * 13 + p * 40 + y) & 0xff,
                   static_cast<size_t>(p ? w / 2 : w));
    frame->pts = pts;
    return frame;
}

std::u16string u16(const QString &text)
{
    return text.toStdU16String();
}

// Starts an output recording to an MP4 file of w x h at fps.
COutput *startRecording(const QString &file, int32_t w, int32_t h, double fps, int32_t audioDevice = -1,
                        int32_t codec = 0)
{
    auto *output = new COutput;
    EXPECT_EQ(output->SetVideoEncodeParam(codec, w, h, fps, 400), S_OK);
    output->SetAudioCaptureDeviceIndex(audioDevice);
    output->SetOutputUrl(u16(file).c_str());
    return output;
}

} // namespace

TEST(OutputEncoders, VideoEncoderDropsFramesWhoseTimeDoesNotIncrease)
{
    FFMediaH264Encoder encoder;
    encoder.setSize(64, 48);
    encoder.setFrameRate(25);
    encoder.setBitRate(200000);
    PacketLog log;
    encoder.addReceiver(&log);
    ASSERT_EQ(encoder.open(), 0);
    EXPECT_EQ(encoder.codecContext()->profile, FF_PROFILE_H264_MAIN);
    EXPECT_EQ(encoder.codecContext()->max_b_frames, 0);
    EXPECT_EQ(encoder.codecContext()->gop_size, 100);
    EXPECT_EQ(encoder.codecContext()->time_base.num, 1);
    EXPECT_EQ(encoder.codecContext()->time_base.den, 25);
    for (int64_t pts : {0, 1, 1, 0, 2}) {
        AVFrame *frame = yuvFrame(64, 48, pts);
        EXPECT_EQ(encoder.send(frame), 0);
        av_frame_free(&frame);
    }
    encoder.stop();
    // Without B-frames every accepted picture comes out at once, in order
    EXPECT_EQ(log.pts, (std::vector<int64_t>{0, 1, 2}));
    ASSERT_FALSE(log.keys.empty());
    EXPECT_TRUE(log.keys.front());
}

TEST(OutputEncoders, HevcKeepsItsOwnProfile)
{
    FFMediaH265Encoder encoder;
    ASSERT_NE(encoder.codecContext(), nullptr);
    EXPECT_EQ(encoder.codecContext()->profile, FF_PROFILE_UNKNOWN);
    EXPECT_EQ(encoder.codecContext()->max_b_frames, 0);
    EXPECT_EQ(encoder.codecContext()->pix_fmt, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(encoder.queueCapacity(), 3);
}

TEST(OutputEncoders, ThreadedEncoderDeliversEveryFrameOnItsThread)
{
    FFMediaH264Encoder encoder;
    encoder.setSize(64, 48);
    encoder.setFrameRate(30);
    encoder.setThreaded();
    PacketLog log;
    encoder.addReceiver(&log);
    ASSERT_EQ(encoder.open(), 0);
    for (int64_t pts = 0; pts < 20; ++pts) {
        AVFrame *frame = yuvFrame(64, 48, pts);
        EXPECT_EQ(encoder.send(frame), 0);
        av_frame_free(&frame);
    }
    encoder.stop();
    EXPECT_EQ(log.pts.size(), 20u);
    // Stopping twice, and stopping an encoder never opened, are harmless
    encoder.stop();
    FFMediaH264Encoder unopened;
    unopened.stop();
}

TEST(OutputEncoders, AudioEncoderConvertsAnyInputAndRebuildsOnRateChange)
{
    FFMediaAudioEncoder encoder(AV_CODEC_ID_MP3);
    encoder.setChannels(2);
    encoder.setSampleRate(48000);
    encoder.setBitRate(128000);
    PacketLog log;
    encoder.addReceiver(&log);
    ASSERT_EQ(encoder.open(), 0);
    int64_t pts = 0;
    // 44.1 kHz mono packed 16-bit, then 48 kHz stereo planar float
    for (int i = 0; i < 10; ++i) {
        AVFrame *frame = sineFrame(AV_SAMPLE_FMT_S16, 1, 44100, 1024, i * 1024);
        frame->pts = pts;
        pts += 1115;
        EXPECT_GE(encoder.send(frame), 0);
        av_frame_free(&frame);
    }
    EXPECT_EQ(encoder.graphBuilds(), 1);
    for (int i = 0; i < 10; ++i) {
        AVFrame *frame = sineFrame(AV_SAMPLE_FMT_FLTP, 2, 48000, 1024, i * 1024);
        frame->pts = pts;
        pts += 1024;
        EXPECT_GE(encoder.send(frame), 0);
        av_frame_free(&frame);
    }
    EXPECT_EQ(encoder.graphBuilds(), 2);
    encoder.stop();
    // About 20 x 1024 samples in 1152-sample MP3 frames
    EXPECT_GE(log.pts.size(), 12u);
}

TEST(OutputSettings, SettersCheckTheirArguments)
{
    COutput output;
    EXPECT_EQ(output.SetVideoEncodeParam(28, 15361, 720, 25, 1000), E_FAIL);
    EXPECT_EQ(output.SetVideoEncodeParam(28, 1280, 15361, 25, 1000), E_FAIL);
    EXPECT_EQ(output.SetVideoEncodeParam(28, 1280, 720, 0.5, 1000), E_FAIL);
    EXPECT_EQ(output.SetVideoEncodeParam(28, 1920, 1081, 25, 1000), S_OK);
    IZorvaneRenderObject *inputs[33] = {};
    PointRect placements[33] = {};
    EXPECT_EQ(output.SetVideoInput(inputs, placements, nullptr, 33), E_FAIL);
    EXPECT_EQ(output.SetVideoInput(nullptr, placements, nullptr, 1), E_FAIL);
    EXPECT_EQ(output.SetVideoInput(inputs, placements, nullptr, 0), S_OK);
    EXPECT_EQ(output.SetAudioEncodeParam(0, 0, 16, 44100, 128), S_OK);
    EXPECT_EQ(output.SetEncodeDuration(60000), S_OK);
    EXPECT_TRUE(output.ApplyPending());
    const OutputConfig config = output.workingConfig();
    EXPECT_EQ(config.width, 1920);
    EXPECT_EQ(config.height, 1080);
    EXPECT_EQ(config.frameRate, 25);
    EXPECT_EQ(config.channels, 2);
    EXPECT_EQ(config.sampleRate, 44100);
    EXPECT_EQ(config.encodeDuration, 60000);
    EXPECT_EQ(config.audioDevice, -1);
    // Never started: stopping is fine
    EXPECT_EQ(output.Stop(), S_OK);
}

TEST(OutputSettings, TcpUrlIsCachedAfterTheFirstCall)
{
    COutput output;
    BSTR first = nullptr;
    BSTR second = nullptr;
    ASSERT_EQ(output.GetTcpUrl(u"127.0.0.1", &first), S_OK);
    ASSERT_EQ(output.GetTcpUrl(u"127.0.0.1", &second), S_OK);
    const QString a = QString::fromUtf16(first);
    EXPECT_TRUE(a.startsWith(QStringLiteral("tcp://127.0.0.1:"))) << a.toStdString();
    EXPECT_GT(a.section(':', 2).toInt(), 0);
    EXPECT_EQ(a, QString::fromUtf16(second));
    CBstr::free(first);
    CBstr::free(second);
}

TEST(OutputRecording, WritesMainProfileH264WithMp3)
{
    const QString file = tempDir() + QStringLiteral("/record.mp4");
    COutput *output = startRecording(file, 320, 180, 25);
    ASSERT_EQ(output->Start(), S_OK);
    EncodeStreamEntry *audio = output->audioStreamEntry();
    ASSERT_NE(audio, nullptr);
    int64_t samples = 0;
    for (int i = 0; i < 25; ++i) {
        const std::vector<uint8_t> picture = movingPicture(320, 180, i);
        EXPECT_TRUE(output->encodeVideoFrame(picture.data(), 320, 180, 1000 + i * 40));
        while (samples < (i + 1) * 1920) {
            AVFrame *frame = sineFrame(AV_SAMPLE_FMT_S16, 2, 48000, 960, samples);
            EXPECT_GE(output->encodeAudioFrame(audio, 0, frame, samples), 0);
            samples += 960;
            av_frame_free(&frame);
        }
    }
    EXPECT_EQ(output->lastVideoOutputTime(), 24 * 40);
    EXPECT_EQ(output->Stop(), S_OK);
    output->Release();

    const QString video = probe(file, QStringLiteral("v:0"),
                                QStringLiteral("stream=codec_name,profile,width,height,has_b_frames"));
    EXPECT_TRUE(video.contains(QStringLiteral("codec_name=h264"))) << video.toStdString();
    EXPECT_TRUE(video.contains(QStringLiteral("profile=Main"))) << video.toStdString();
    EXPECT_TRUE(video.contains(QStringLiteral("width=320")));
    EXPECT_TRUE(video.contains(QStringLiteral("height=180")));
    EXPECT_TRUE(video.contains(QStringLiteral("has_b_frames=0")));
    EXPECT_EQ(countFrames(file), 25);
    const QString sound = probe(file, QStringLiteral("a:0"), QStringLiteral("stream=codec_name,sample_rate,channels"));
    EXPECT_TRUE(sound.contains(QStringLiteral("codec_name=mp3"))) << sound.toStdString();
    EXPECT_TRUE(sound.contains(QStringLiteral("sample_rate=48000")));
    EXPECT_TRUE(sound.contains(QStringLiteral("channels=2")));
}

TEST(OutputRecording, WithoutAudioDeviceTheFileHasNoSoundTrack)
{
    const QString file = tempDir() + QStringLiteral("/silent.mp4");
    COutput *output = startRecording(file, 160, 90, 10, -2);
    ASSERT_EQ(output->Start(), S_OK);
    EXPECT_EQ(output->audioStreamEntry(), nullptr);
    for (int i = 0; i < 5; ++i) {
        const std::vector<uint8_t> picture = movingPicture(160, 90, i);
        output->encodeVideoFrame(picture.data(), 160, 90, i * 100);
    }
    output->Stop();
    output->Release();
    EXPECT_EQ(probe(file, QStringLiteral("a"), QStringLiteral("stream=codec_name")), QString());
    EXPECT_EQ(countFrames(file), 5);
}

TEST(OutputRecording, CodecFollowsSizeWhenAutomatic)
{
    struct Case
    {
        int32_t codec, w, h, expected;
    } cases[] = {{0, 3840, 2160, 174}, {0, 3838, 2158, 28}, {0, 640, 2160, 174}, {28, 3840, 2160, 28}};
    for (const Case &c : cases) {
        const QString file = tempDir() + QStringLiteral("/auto%1x%2.mp4").arg(c.w).arg(c.h);
        COutput *output = startRecording(file, c.w, c.h, 25, -2, c.codec);
        ASSERT_EQ(output->Start(), S_OK) << c.w << "x" << c.h;
        EXPECT_EQ(output->videoCodecInUse(), c.expected) << c.w << "x" << c.h;
        output->Stop();
        output->Release();
    }
}

TEST(OutputRecording, CaptureTimesDropDuplicatesAndStartNewSegments)
{
    const QString file = tempDir() + QStringLiteral("/segments.mp4");
    COutput *output = startRecording(file, 64, 48, 25, -2);
    ASSERT_EQ(output->Start(), S_OK);
    struct Step
    {
        int64_t time;
        bool accepted;
        int64_t outputTime;
    } steps[] = {{1000, true, 0},  {1040, true, 40},  {1040, false, 40}, {960, false, 40},
                 {5000, true, 4000}, {0, true, 4040}, {40, true, 4080}};
    for (const Step &step : steps) {
        const std::vector<uint8_t> picture = movingPicture(64, 48, static_cast<int>(step.time));
        EXPECT_EQ(output->encodeVideoFrame(picture.data(), 64, 48, step.time), step.accepted) << step.time;
        EXPECT_EQ(output->lastVideoOutputTime(), step.outputTime) << step.time;
    }
    output->Stop();
    output->Release();
    EXPECT_EQ(countFrames(file), 5);
}

TEST(OutputRecording, SoundPastTheDurationIsRefused)
{
    const QString file = tempDir() + QStringLiteral("/duration.mp4");
    COutput *output = startRecording(file, 64, 48, 25);
    output->SetEncodeDuration(60000);
    ASSERT_EQ(output->Start(), S_OK);
    EncodeStreamEntry *audio = output->audioStreamEntry();
    ASSERT_NE(audio, nullptr);
    AVFrame *frame = sineFrame(AV_SAMPLE_FMT_S16, 2, 48000, 960, 0);
    EXPECT_GE(output->encodeAudioFrame(audio, 0, frame, 59000 * 48), 0);
    EXPECT_EQ(output->encodeAudioFrame(audio, 0, frame, 60000 * 48), AVERROR_EOF);
    EXPECT_EQ(output->encodeAudioFrame(nullptr, 0, frame, 0), -1);
    EXPECT_EQ(output->encodeAudioFrame(audio, 0, frame, AV_NOPTS_VALUE), -1);
    av_frame_free(&frame);
    output->Stop();
    output->Release();
}

// The write result of a run: pending while it runs; after Stop whether the container was written
// whole. A full disk (every write refused) and a run that got no frame are not
TEST(OutputRecording, TheWriteResultTellsWhetherTheFileWasWrittenWhole)
{
    const struct
    {
        const char *why;
        const char *name;
        bool fullDisk;
        int frames;
        HRESULT result;
    } cases[] = {{"written", "whole.mp4", false, 5, S_OK},
                 {"a full disk", "full.mp4", true, 5, E_FAIL},
                 {"no frame", "empty.mp4", false, 0, E_FAIL}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const QString file = tempDir() + QLatin1Char('/') + QLatin1String(c.name);
        if (c.fullDisk)
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), file));
        COutput *output = startRecording(file, 160, 90, 10, -2);
        EXPECT_EQ(output->GetWriteResult(), E_FAIL) << "before any run";
        ASSERT_EQ(output->Start(), S_OK);
        EXPECT_EQ(output->GetWriteResult(), S_FALSE) << "running";
        for (int i = 0; i < c.frames; ++i) {
            const std::vector<uint8_t> picture = movingPicture(160, 90, i);
            output->encodeVideoFrame(picture.data(), 160, 90, i * 100);
        }
        EXPECT_EQ(output->Stop(), S_OK);
        EXPECT_EQ(output->GetWriteResult(), c.result);
        output->Release();
    }
    COutput *refused = startRecording(QStringLiteral("/nonexistent-folder/x/out.mp4"), 64, 48, 25);
    EXPECT_EQ(refused->Start(), E_FAIL);
    EXPECT_EQ(refused->GetWriteResult(), E_FAIL) << "a refused start";
    refused->Release();
}

TEST(OutputRecording, UnwritablePathFailsStart)
{
    COutput *output = startRecording(QStringLiteral("/nonexistent-folder/x/out.mp4"), 64, 48, 25);
    EXPECT_EQ(output->Start(), E_FAIL);
    EXPECT_EQ(output->muxer(), nullptr);
    EXPECT_FALSE(output->isRunning());
    EXPECT_EQ(output->Stop(), S_OK);
    output->Release();
}

// Pictures captured on the render thread reach the file through the worker.
TEST_F(RenderTest, OutputWorkerEncodesCapturedTextures)
{
    std::shared_ptr<IVideoRender> renderer(render(), [](IVideoRender *) {});
    const QString file = tempDir() + QStringLiteral("/captured.mp4");
    auto *output = new COutput(renderer);
    output->SetVideoEncodeParam(28, 64, 48, 25, 200);
    output->SetAudioCaptureDeviceIndex(-2);
    output->SetOutputUrl(u16(file).c_str());
    ASSERT_EQ(output->Start(), S_OK);
    output->setCompositionSize(64, 48);
    const uint32_t colours[] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
    for (int i = 0; i < 4; ++i) {
        const int64_t texture = makeSolid(64, 48, colours[i]);
        ASSERT_TRUE(render()->PrepareRead(texture));
        output->queueCapturedFrame(texture, i * 40);
        // The worker hands the texture back once it is read
        for (int wait = 0; wait < 500 && output->pendingFrameCount() > 0; ++wait)
            QThread::msleep(2);
    }
    int recycled = 0;
    for (int wait = 0; wait < 500 && recycled < 4; ++wait) {
        while (output->takeFreeTexture())
            ++recycled;
        if (recycled < 4)
            QThread::msleep(2);
    }
    EXPECT_EQ(recycled, 4);
    output->Stop();
    output->Release();
    EXPECT_EQ(countFrames(file), 4);
}

// The engine's target capture composes for the output: it is configured and enabled by Start,
// and its pictures are encoded.
TEST_F(RenderTest, OutputEncodesPicturesOfItsTargetCapture)
{
    std::shared_ptr<IVideoRender> renderer(render(), [](IVideoRender *) {});
    const QString file = tempDir() + QStringLiteral("/targetcapture.mp4");
    auto *output = new COutput(renderer);
    auto *capture = new CRenderTargetCapture(renderer);
    capture->addRef();
    output->attachCapture(capture);
    output->SetVideoEncodeParam(28, 64, 48, 20, 200);
    output->SetAudioCaptureDeviceIndex(-2);
    output->SetOutputUrl(u16(file).c_str());
    ASSERT_EQ(output->Start(), S_OK);
    ASSERT_TRUE(capture->ApplyPending());
    EXPECT_EQ(capture->CurrentSettings().enabled, 1);
    EXPECT_EQ(capture->CurrentSettings().textureWidth, 64);
    EXPECT_EQ(capture->CurrentSettings().textureHeight, 48);
    EXPECT_EQ(capture->CurrentSettings().captureFps, 20);
    const int64_t texture = makeSolid(64, 48, 0xff20c040u);
    ASSERT_TRUE(render()->PrepareRead(texture));
    for (int i = 0; i < 6; ++i) {
        for (int wait = 0; wait < 500 && capture->QueuedFrameCount() > 0; ++wait)
            QThread::msleep(2);
        while (capture->PopFreeTexture()) {
        }
        capture->PushFrame(texture, 1000 + i * 50);
    }
    for (int wait = 0; wait < 500 && capture->QueuedFrameCount() > 0; ++wait)
        QThread::msleep(2);
    QThread::msleep(50);
    output->Stop();
    ASSERT_TRUE(capture->ApplyPending());
    EXPECT_EQ(capture->CurrentSettings().enabled, 0);
    CRenderTargetCapture *detached = output->detachCapture();
    EXPECT_EQ(detached, capture);
    detached->Release();
    output->Release();
    capture->Release();
    EXPECT_EQ(countFrames(file), 6);
}

// An output removed while it sends: its worker ends before the capture goes back to the engine,
// which then frees it.
TEST_F(RenderTest, DetachingTheCaptureOfARunningOutputStopsItsWorkerFirst)
{
    std::shared_ptr<IVideoRender> renderer(render(), [](IVideoRender *) {});
    const QString file = tempDir() + QStringLiteral("/detached.mp4");
    auto *output = new COutput(renderer);
    auto *capture = new CRenderTargetCapture(renderer);
    output->attachCapture(capture);
    output->SetVideoEncodeParam(28, 64, 48, 20, 200);
    output->SetAudioCaptureDeviceIndex(-2);
    output->SetOutputUrl(u16(file).c_str());
    ASSERT_EQ(output->Start(), S_OK);
    const int64_t texture = makeSolid(64, 48, 0xff20c040u);
    ASSERT_TRUE(render()->PrepareRead(texture));
    for (int i = 0; i < 3; ++i) {
        for (int wait = 0; wait < 500 && capture->QueuedFrameCount() > 0; ++wait)
            QThread::msleep(2);
        while (capture->PopFreeTexture()) {
        }
        capture->PushFrame(texture, 1000 + i * 50);
    }
    ASSERT_TRUE(output->isRunning());
    CRenderTargetCapture *detached = output->detachCapture();
    ASSERT_EQ(detached, capture);
    EXPECT_FALSE(output->isRunning()) << "the worker ended before the capture was handed back";
    ASSERT_TRUE(capture->ApplyPending());
    EXPECT_EQ(capture->CurrentSettings().enabled, 0);
    // The last reference: freed while nothing of the output can reach it
    detached->Release();
    EXPECT_EQ(output->capture(), nullptr);
    output->Release();
    EXPECT_GE(countFrames(file), 1) << "the file was closed as by Stop";
}

namespace {

constexpr int kSyncRate = 48000;
constexpr int kSyncFps = 25;
constexpr int kSyncFrames = 75;
// The flash: pictures 25-29 white; the beep starts with them, at 1 s
constexpr int kSyncFlashFrom = 25;
constexpr int kSyncFlashTo = 30;

// 960 samples of stereo s16 from firstSample on: silence outside the flash, a 1 kHz tone in it.
AVFrame *syncSoundFrame(int64_t firstSample)
{
    AVFrame *frame = av_frame_alloc();
    frame->format = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&frame->ch_layout, 2);
    frame->sample_rate = kSyncRate;
    frame->nb_samples = 960;
    av_frame_get_buffer(frame, 0);
    auto *out = reinterpret_cast<int16_t *>(frame->data[0]);
    const int64_t from = static_cast<int64_t>(kSyncFlashFrom) * kSyncRate / kSyncFps;
    const int64_t to = static_cast<int64_t>(kSyncFlashTo) * kSyncRate / kSyncFps;
    for (int i = 0; i < frame->nb_samples; ++i) {
        const int64_t n = firstSample + i;
        const double value = n >= from && n < to ? 16000.0 * std::sin(2.0 * M_PI * 1000.0 * n / kSyncRate) : 0.0;
        out[2 * i] = out[2 * i + 1] = static_cast<int16_t>(value);
    }
    return frame;
}

bool syncFlash(int index)
{
    return index >= kSyncFlashFrom && index < kSyncFlashTo;
}

QByteArray syncRun(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

// Where the flash and the beep fall in the file as a player reads it (ms): the first bright
// picture's time; the sound's first sample at its first frame's time (encoder delay dropped as
// the container says), the beep at its first loud sample.
void syncReadBack(const QString &file, double *flashMs, double *beepMs)
{
    *flashMs = -1;
    *beepMs = -1;
    const QByteArray times = syncRun(QStringLiteral("/usr/bin/ffprobe"),
                                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                      QStringLiteral("v:0"), QStringLiteral("-show_entries"), QStringLiteral("frame=pts_time"),
                                      QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    // One line a picture (side data may add empty lines)
    QList<QByteArray> pictureTimes;
    for (const QByteArray &line : times.split('\n'))
        if (!line.trimmed().isEmpty())
            pictureTimes.push_back(line.split(',').value(0));
    const QByteArray grey = syncRun(QStringLiteral("/usr/bin/ffmpeg"),
                                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                     QStringLiteral("-map"), QStringLiteral("0:v:0"), QStringLiteral("-vsync"),
                                     QStringLiteral("passthrough"), QStringLiteral("-s"), QStringLiteral("1x1"),
                                     QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
                                     QStringLiteral("gray"), QStringLiteral("-")});
    for (int i = 0; i < grey.size() && i < pictureTimes.size(); ++i)
        if (static_cast<uint8_t>(grey[i]) > 128) {
            *flashMs = pictureTimes[i].toDouble() * 1000.0;
            break;
        }
    const QByteArray soundTimes = syncRun(
        QStringLiteral("/usr/bin/ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("a:0"),
         QStringLiteral("-show_entries"), QStringLiteral("frame=pts_time"), QStringLiteral("-read_intervals"),
         QStringLiteral("%+#1"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    const double soundStart = soundTimes.trimmed().split('\n').value(0).split(',').value(0).toDouble() * 1000.0;
    const QByteArray sound = syncRun(QStringLiteral("/usr/bin/ffmpeg"),
                                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                      QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-ac"),
                                      QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")});
    const auto *samples = reinterpret_cast<const int16_t *>(sound.constData());
    for (int i = 0; i < sound.size() / 2; ++i)
        if (std::abs(static_cast<int>(samples[i])) > 8000) {
            *beepMs = soundStart + i * 1000.0 / kSyncRate;
            break;
        }
}

} // namespace

// A flash and a beep that start together are recorded together: through the output (MP3, the
// recording's codec) and through the same encoders and container with AAC. Read back as a player
// reads the file, the beep starts within 5 ms of the flash (the sound encoders' leading delay
// used to play before the sound, moving it 21-23 ms behind the pictures).
TEST(OutputRecording, ABeepStartsWithItsFlashInTheFileWithEitherSoundCodec)
{
    {
        SCOPED_TRACE("output, MP3");
        const QString file = tempDir() + QStringLiteral("/flash_mp3.mp4");
        COutput *output = startRecording(file, 160, 90, kSyncFps);
        ASSERT_EQ(output->Start(), S_OK);
        EncodeStreamEntry *audio = output->audioStreamEntry();
        ASSERT_NE(audio, nullptr);
        int64_t samples = 0;
        for (int i = 0; i < kSyncFrames; ++i) {
            std::vector<uint8_t> picture(160 * 90 * 4, syncFlash(i) ? 0xff : 0x10);
            EXPECT_TRUE(output->encodeVideoFrame(picture.data(), 160, 90, i * 1000 / kSyncFps));
            while (samples < static_cast<int64_t>(i + 1) * kSyncRate / kSyncFps) {
                AVFrame *frame = syncSoundFrame(samples);
                EXPECT_GE(output->encodeAudioFrame(audio, 0, frame, samples), 0);
                samples += frame->nb_samples;
                av_frame_free(&frame);
            }
        }
        EXPECT_EQ(output->Stop(), S_OK);
        output->Release();
        double flash = 0;
        double beep = 0;
        syncReadBack(file, &flash, &beep);
        EXPECT_NEAR(flash, 1000.0, 1.0);
        EXPECT_NEAR(beep, flash, 5.0);
    }
    {
        SCOPED_TRACE("encoders, AAC");
        const QString file = tempDir() + QStringLiteral("/flash_aac.mp4");
        FFMuxer muxer(file.toStdString(), "mp4");
        muxer.setOption("movflags", COutput::kFileMovFlags);
        ASSERT_EQ(muxer.open(), 0);
        FFMediaH264Encoder video;
        video.setFrameRate(kSyncFps);
        video.setSize(160, 90);
        video.setBitRate(400000);
        if (muxer.needsGlobalHeader())
            video.setGlobalHeader();
        ASSERT_EQ(video.open(), 0);
        video.addReceiver(&muxer);
        muxer.addStream(&video, AVRational{1, 1000});
        FFMediaAudioEncoder sound(AV_CODEC_ID_AAC);
        sound.setChannels(2);
        sound.setSampleRate(kSyncRate);
        sound.setBitRate(128000);
        if (muxer.needsGlobalHeader())
            sound.setGlobalHeader();
        ASSERT_EQ(sound.open(), 0);
        sound.addReceiver(&muxer);
        muxer.addStream(&sound, sound.codecContext()->time_base);
        int64_t samples = 0;
        for (int i = 0; i < kSyncFrames; ++i) {
            AVFrame *picture = av_frame_alloc();
            picture->format = AV_PIX_FMT_YUV420P;
            picture->width = 160;
            picture->height = 90;
            av_frame_get_buffer(picture, 64);
            for (int p = 0; p < 3; ++p)
                for (int y = 0; y < (p ? 45 : 90); ++y)
                    memset(picture->data[p] + y * picture->linesize[p], p ? 128 : (syncFlash(i) ? 235 : 16),
                           static_cast<size_t>(p ? 80 : 160));
            picture->pts = av_rescale_q(i * 1000 / kSyncFps, AVRational{1, 1000}, video.codecContext()->time_base);
            EXPECT_GE(video.send(picture), 0);
            av_frame_free(&picture);
            while (samples < static_cast<int64_t>(i + 1) * kSyncRate / kSyncFps) {
                AVFrame *frame = syncSoundFrame(samples);
                frame->pts = samples;
                EXPECT_GE(sound.send(frame), 0);
                samples += frame->nb_samples;
                av_frame_free(&frame);
            }
        }
        video.stop();
        sound.stop();
        video.removeReceiver(&muxer);
        sound.removeReceiver(&muxer);
        muxer.close();
        double flash = 0;
        double beep = 0;
        syncReadBack(file, &flash, &beep);
        EXPECT_NEAR(flash, 1000.0, 1.0);
        EXPECT_NEAR(beep, flash, 5.0);
    }
}
