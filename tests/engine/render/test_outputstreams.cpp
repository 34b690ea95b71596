// Push streams to an RTMP server started by the test, MPEG-TS served to TCP clients, and the
// masking of stream keys in logs; all on 127.0.0.1.

#include "engine/core/cbstr.h"
#include "engine/core/ccallrecord.h"
#include "engine/core/cenginelog.h"
#include "engine/core/coutput.h"
#include "engine/core/cplaystatusevent.h"
#include "engine/render/ffmediah264encoder.h"
#include "engine/render/ffrtmpmuxer.h"
#include "engine/render/fftcpmuxer.h"
#include "engine/core/ivideoplayercallback.h"
#include "outputfixture.h"
#include "engine/render/streamurlmask.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

using namespace outputtest;

namespace {

class StatusLog : public IVideoPlayerCallback
{
public:
    void OnRenderNotify(IZorvaneRenderItem *, int32_t, int64_t, RenderNotifyRecord *) override {}
    void OnPlayStatus(EnginePlayStatus *status) override
    {
        std::lock_guard<std::mutex> guard(lock);
        records.push_back(*status);
    }
    void OnRequestImage(IZorvaneFile *, void *, CMediaSample *) override {}
    void OnLogMessage(int32_t, const char16_t *) override {}

    int count(int kind, intptr_t object)
    {
        std::lock_guard<std::mutex> guard(lock);
        int n = 0;
        for (const EnginePlayStatus &r : records)
            n += r.kind == kind && r.category == PSC_STREAM_OUTPUT && r.object == object ? 1 : 0;
        return n;
    }
    std::vector<int> kinds()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<int> list;
        for (const EnginePlayStatus &r : records)
            list.push_back(r.kind);
        return list;
    }

    std::mutex lock;
    std::vector<EnginePlayStatus> records;
};

// Collects engine log lines and trace arguments.
struct LogCapture
{
    LogCapture()
    {
        CEngineLog::setDebugSink(&LogCapture::line, this);
        CCallRecord::setTraceSink(&LogCapture::trace, this);
    }
    ~LogCapture()
    {
        CEngineLog::setDebugSink(nullptr, nullptr);
        CCallRecord::setTraceSink(nullptr, nullptr);
    }
    static void line(const char16_t *text, void *context)
    {
        auto *self = static_cast<LogCapture *>(context);
        std::lock_guard<std::mutex> guard(self->lock);
        self->text += QString::fromUtf16(text) + QLatin1Char('\n');
    }
    static void trace(const char *name, const char *arguments, const void *, void *context)
    {
        auto *self = static_cast<LogCapture *>(context);
        std::lock_guard<std::mutex> guard(self->lock);
        self->text += QString::fromUtf8(name) + QLatin1Char(' ') + QString::fromUtf8(arguments ? arguments : "") +
                      QLatin1Char('\n');
    }
    QString all()
    {
        std::lock_guard<std::mutex> guard(lock);
        return text;
    }
    std::mutex lock;
    QString text;
};

// Calls step(i) every period until stopped.
class Feeder
{
public:
    Feeder(std::function<void(int)> step, int periodMs)
        : m_thread([this, step, periodMs] {
              for (int i = 0; !m_stop.load(); ++i) {
                  step(i);
                  std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
              }
          })
    {
    }
    ~Feeder() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

bool waitUntil(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

AVFrame *grey(int w, int h, int64_t pts)
{
    AVFrame *frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = w;
    frame->height = h;
    av_frame_get_buffer(frame, 64);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < (p ? h / 2 : h); ++y)
            memset(frame->data[p] + y * frame->linesize[p], static_cast<int>(pts * 7 + y) & 0xff,
                   static_cast<size_t>(p ? w / 2 : w));
    frame->pts = pts;
    return frame;
}

// A threaded H.264 encoder of small pictures feeding a muxer.
struct SmallEncoder
{
    SmallEncoder()
    {
        encoder.setSize(64, 48);
        encoder.setFrameRate(25);
        encoder.setBitRate(100000);
        encoder.setThreaded();
        // Key frames often, so a receiver that joins late soon has a picture
        encoder.codecContext()->gop_size = 10;
    }
    void send(int64_t pts)
    {
        AVFrame *frame = grey(64, 48, pts);
        encoder.send(frame);
        av_frame_free(&frame);
    }
    FFMediaH264Encoder encoder;
};

// TS packets all start with the sync byte; the first one is a table (PAT or SDT).
void expectFreshTransportStream(const std::vector<uint8_t> &data)
{
    ASSERT_GE(data.size(), 188u * 4);
    for (size_t offset = 0; offset + 188 <= data.size(); offset += 188)
        ASSERT_EQ(data[offset], 0x47) << "at " << offset;
    const int pid = ((data[1] & 0x1f) << 8) | data[2];
    EXPECT_TRUE(pid == 0 || pid == 0x11) << pid;
}

} // namespace

TEST(OutputStreamKeys, MaskedInLogText)
{
    struct Case
    {
        const char *url, *masked;
    } cases[] = {
        {"rtmp://live.example.com/app/abc123", "rtmp://live.example.com/app/***"},
        {"rtmp://127.0.0.1:1935/live/key?token=t0k", "rtmp://127.0.0.1:1935/live/***"},
        {"RTMPS://h/app/sub/key", "RTMPS://h/app/***"},
        {"rtmp://h:1935?secret=1", "rtmp://h:1935?***"},
        {"tcp://127.0.0.1:5000", "tcp://127.0.0.1:5000"},
        {"/tmp/record.mp4", "/tmp/record.mp4"},
        // Inputs: user and password, keys in queries
        {"rtsp://admin:s3cret@10.0.0.5:554/stream1", "rtsp://***@10.0.0.5:554/stream1"},
        {"rtmp://user:pw@h/app/key", "rtmp://***@h/app/***"},
        {"srt://10.0.0.5:9000?mode=caller&passphrase=abcdefghij", "srt://10.0.0.5:9000?mode=***&passphrase=***"},
        {"https://cdn.example.com/live/index.m3u8?token=xyz", "https://cdn.example.com/live/index.m3u8?token=***"},
        {"rtsp://10.0.0.5/live", "rtsp://10.0.0.5/live"},
        {"DEVICE:video=Cam", "DEVICE:video=Cam"},
        {"NDI:HOST (Out)", "NDI:HOST (Out)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(maskStreamUrl(c.url), c.masked) << c.url;
    // Every address inside a log line
    EXPECT_EQ(maskUrlsInText("open rtsp://a:b@h/x failed (rtmp://h/app/key), File[srt://h:1?passphrase=p] ok"),
              "open rtsp://***@h/x failed (rtmp://h/app/***), File[srt://h:1?passphrase=***] ok");
    EXPECT_EQ(maskUrlsInText("no address here"), "no address here");
}

TEST(OutputRtmp, PushesH264AndMp3InFlvWithoutDurationLimit)
{
    const int port = freePort();
    const QString file = tempDir() + QStringLiteral("/push.flv");
    QFile::remove(file);
    auto server = rtmpReceiver(port, file);
    LogCapture logs;
    auto *output = new COutput;
    output->SetVideoEncodeParam(174, 320, 180, 25, 500);
    output->SetEncodeDuration(500);
    const std::u16string url = QStringLiteral("rtmp://127.0.0.1:%1/app/key").arg(port).toStdU16String();
    output->SetOutputUrl(url.c_str());
    // The server needs a moment before it listens
    ASSERT_TRUE(waitUntil([&] { return output->Start() == S_OK; }, 10000));
    EXPECT_EQ(output->videoCodecInUse(), 28);
    EXPECT_EQ(output->workingConfig().encodeDuration, -1);
    EncodeStreamEntry *audio = output->audioStreamEntry();
    ASSERT_NE(audio, nullptr);
    int64_t samples = 0;
    for (int i = 0; i < 30; ++i) {
        const std::vector<uint8_t> picture = movingPicture(320, 180, i);
        output->encodeVideoFrame(picture.data(), 320, 180, i * 40);
        while (samples < (i + 1) * 1920) {
            AVFrame *frame = sineFrame(AV_SAMPLE_FMT_S16, 2, 48000, 960, samples);
            // A duration was set, but push streams have none: 800 ms of sound is accepted
            EXPECT_GE(output->encodeAudioFrame(audio, 0, frame, samples), 0);
            samples += 960;
            av_frame_free(&frame);
        }
        QThread::msleep(5);
    }
    QThread::msleep(200);
    output->Stop();
    output->Release();
    ASSERT_TRUE(server->waitForExit(15000));
    const QString video = probe(file, QStringLiteral("v:0"), QStringLiteral("stream=codec_name,width,height"));
    EXPECT_TRUE(video.contains(QStringLiteral("codec_name=h264"))) << video.toStdString();
    EXPECT_TRUE(video.contains(QStringLiteral("width=320")));
    const QString sound = probe(file, QStringLiteral("a:0"), QStringLiteral("stream=codec_name"));
    EXPECT_TRUE(sound.contains(QStringLiteral("codec_name=mp3"))) << sound.toStdString();
    EXPECT_GE(countFrames(file), 10);
}

TEST(OutputRtmp, UnreachableServerFailsStartAndKeepsTheKeyOutOfLogs)
{
    LogCapture logs;
    auto *output = new COutput;
    output->SetVideoEncodeParam(28, 64, 48, 25, 100);
    const std::u16string url =
        QStringLiteral("rtmp://127.0.0.1:%1/app/sEcReTkEy?token=hush").arg(freePort()).toStdU16String();
    output->SetOutputUrl(url.c_str());
    EXPECT_EQ(output->Start(), E_FAIL);
    EXPECT_EQ(output->muxer(), nullptr);
    output->Stop();
    output->Release();
    const QString text = logs.all();
    EXPECT_TRUE(text.contains(QStringLiteral("COutput::SetOutputUrl"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/app/***")));
    EXPECT_FALSE(text.contains(QStringLiteral("sEcReTkEy"), Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains(QStringLiteral("hush")));
}

TEST(OutputRtmp, LostServerIsRetriedAndRecovers)
{
    StatusLog statuses;
    CPlayStatusEvent::instance()->setCallback(&statuses);
    LogCapture logs;
    const int port = freePort();
    const QString first = tempDir() + QStringLiteral("/first.flv");
    const QString second = tempDir() + QStringLiteral("/second.flv");
    QFile::remove(first);
    QFile::remove(second);
    auto server = rtmpReceiver(port, first);
    SmallEncoder source;
    source.encoder.setGlobalHeader();
    ASSERT_EQ(source.encoder.open(), 0);
    int owner = 0;
    const intptr_t ownerId = reinterpret_cast<intptr_t>(&owner);
    FFRtmpMuxer muxer(QStringLiteral("rtmp://127.0.0.1:%1/app/secretkey").arg(port).toStdString());
    // Ten attempts a second apart leave the new server time to come up on a busy machine
    muxer.setRetryDelayMs(1000);
    muxer.setOption("rw_timeout", "3000000");
    muxer.setThreaded();
    muxer.setOwner(&owner);
    muxer.addStream(&source.encoder, AVRational{1, 1000});
    source.encoder.addReceiver(&muxer);
    ASSERT_TRUE(waitUntil([&] { return muxer.open() == 0; }, 10000));
    std::atomic<int64_t> pts{0};
    Feeder feeder([&](int) { source.send(pts++); }, 10);
    ASSERT_TRUE(waitUntil([&] { return muxer.packetCount() > 10; }, 10000));
    server->kill();
    ASSERT_TRUE(waitUntil([&] { return statuses.count(FFRtmpMuxer::kStatusRetrying, ownerId) >= 1; }, 15000));
    auto again = rtmpReceiver(port, second);
    ASSERT_TRUE(waitUntil([&] { return statuses.count(FFRtmpMuxer::kStatusRecovered, ownerId) == 1; }, 15000));
    const int64_t before = muxer.packetCount();
    ASSERT_TRUE(waitUntil([&] { return muxer.packetCount() > before + 30; }, 10000));
    feeder.stop();
    source.encoder.removeReceiver(&muxer);
    muxer.close();
    EXPECT_EQ(statuses.count(FFRtmpMuxer::kStatusGivenUp, ownerId), 0);
    EXPECT_EQ(muxer.retriesLeft(), FFRtmpMuxer::kRetries);
    ASSERT_TRUE(again->waitForExit(15000));
    // The new connection began with its own FLV header
    EXPECT_GE(countFrames(second), 5);
    const QString text = logs.all();
    EXPECT_TRUE(text.contains(QStringLiteral("push stream rtmp://127.0.0.1:%1/app/*** recovery").arg(port)))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("secretkey")));
    CPlayStatusEvent::instance()->setCallback(nullptr);
}

TEST(OutputRtmp, ServerThatNeverReturnsIsGivenUpAfterTenAttempts)
{
    StatusLog statuses;
    CPlayStatusEvent::instance()->setCallback(&statuses);
    const int port = freePort();
    auto server = rtmpReceiver(port, tempDir() + QStringLiteral("/gone.flv"));
    SmallEncoder source;
    ASSERT_EQ(source.encoder.open(), 0);
    int owner = 0;
    const intptr_t ownerId = reinterpret_cast<intptr_t>(&owner);
    FFRtmpMuxer muxer(QStringLiteral("rtmp://127.0.0.1:%1/app/k").arg(port).toStdString());
    muxer.setRetryDelayMs(20);
    muxer.setOption("rw_timeout", "3000000");
    muxer.setThreaded();
    muxer.setOwner(&owner);
    muxer.addStream(&source.encoder, AVRational{1, 1000});
    source.encoder.addReceiver(&muxer);
    ASSERT_TRUE(waitUntil([&] { return muxer.open() == 0; }, 10000));
    std::atomic<int64_t> pts{0};
    Feeder feeder([&](int) { source.send(pts++); }, 10);
    ASSERT_TRUE(waitUntil([&] { return muxer.packetCount() > 5; }, 10000));
    server->kill();
    ASSERT_TRUE(waitUntil([&] { return statuses.count(FFRtmpMuxer::kStatusGivenUp, ownerId) == 1; }, 20000));
    EXPECT_EQ(statuses.count(FFRtmpMuxer::kStatusRetrying, ownerId), 10);
    EXPECT_EQ(statuses.count(FFRtmpMuxer::kStatusRecovered, ownerId), 0);
    EXPECT_TRUE(waitUntil([&] { return muxer.writingEnded(); }, 5000));
    // The encoder keeps accepting pictures: nobody waits on the dead writer
    const int64_t delivered = source.encoder.packetsDelivered();
    EXPECT_TRUE(waitUntil([&] { return source.encoder.packetsDelivered() > delivered + 10; }, 5000));
    feeder.stop();
    source.encoder.removeReceiver(&muxer);
    muxer.close();
    CPlayStatusEvent::instance()->setCallback(nullptr);
}

TEST(OutputTcp, EachClientGetsAFreshStreamAndTheEndpointListensAgain)
{
    const int port = freePort();
    SmallEncoder source;
    ASSERT_EQ(source.encoder.open(), 0);
    FFTcpMuxer muxer(QStringLiteral("tcp://127.0.0.1:%1?listen=1").arg(port).toStdString());
    muxer.setStartDelayMs(0);
    muxer.setRelistenDelayMs(50);
    muxer.setOption("rw_timeout", "2000000");
    muxer.addStream(&source.encoder, AVRational{1, 1000});
    source.encoder.addReceiver(&muxer);
    ASSERT_EQ(muxer.open(), 0);
    std::atomic<int64_t> pts{0};
    // Pictures before any client are dropped, not queued
    for (int i = 0; i < 10; ++i)
        source.send(pts++);
    EXPECT_EQ(muxer.packetCount(), 0);
    Feeder feeder([&](int) { source.send(pts++); }, 10);
    for (int client = 0; client < 2; ++client) {
        const int fd = connectTcp(port, 10000);
        ASSERT_GE(fd, 0) << client;
        expectFreshTransportStream(readBytes(fd, 188 * 30, 10000));
        ::close(fd);
        EXPECT_TRUE(waitUntil([&] { return muxer.clientsServed() == client + 1; }, 5000));
    }
    feeder.stop();
    source.encoder.removeReceiver(&muxer);
    muxer.close();
}

TEST(OutputTcp, ClosingWhileWaitingForAClientReturns)
{
    SmallEncoder source;
    ASSERT_EQ(source.encoder.open(), 0);
    FFTcpMuxer muxer(QStringLiteral("tcp://127.0.0.1:%1?listen=1").arg(freePort()).toStdString());
    muxer.setStartDelayMs(0);
    muxer.addStream(&source.encoder, AVRational{1, 1000});
    ASSERT_EQ(muxer.open(), 0);
    QThread::msleep(50);
    muxer.close();
    EXPECT_FALSE(muxer.isOpened());
    EXPECT_EQ(muxer.clientsServed(), 0);
}

TEST(OutputTcp, OutputServesMpegTsOnItsTcpUrl)
{
    auto *output = new COutput;
    output->SetVideoEncodeParam(0, 160, 90, 25, 200);
    output->SetAudioCaptureDeviceIndex(-2);
    BSTR url = nullptr;
    ASSERT_EQ(output->GetTcpUrl(u"127.0.0.1", &url), S_OK);
    const int port = QString::fromUtf16(url).section(':', 2).toInt();
    output->SetOutputUrl(url);
    CBstr::free(url);
    // Returns at once: listening happens on the muxer's thread
    ASSERT_EQ(output->Start(), S_OK);
    Feeder feeder(
        [&](int i) {
            const std::vector<uint8_t> picture = movingPicture(160, 90, i);
            output->encodeVideoFrame(picture.data(), 160, 90, i * 40);
        },
        10);
    const int fd = connectTcp(port, 10000);
    ASSERT_GE(fd, 0);
    expectFreshTransportStream(readBytes(fd, 188 * 40, 10000));
    ::close(fd);
    feeder.stop();
    EXPECT_EQ(output->Stop(), S_OK);
    output->Release();
}
