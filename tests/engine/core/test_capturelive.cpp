// Live pictures taken once per frame: real thumbnails of media objects that ask for them, and
// the capture-to-mobile stream of window targets handed to the stream's frame input.

#include "captureengine.h"

#include "engine/core/ccapturehub.h"
#include "engine/core/cbstr.h"
#include "engine/core/cfilerender.h"
#include "engine/core/cmobilestream.h"
#include "engine/core/cprogramlistrender.h"
#include "engine/core/ctextconv.h"
#include "engine/core/imobileframesink.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "zvtestenv.h"


#include <chrono>
#include <condition_variable>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <mutex>

namespace {
// Records the stream's frames; can be held shut to let frames pile up.
class CaptureLiveSink : public IMobileFrameSink
{
public:
    struct Frame
    {
        int32_t width;
        int32_t height;
        int32_t time;
        uint32_t probe; // 0xRRGGBB at the probe point
    };

    int32_t PushMobileFrame(const uint8_t *rgb, int32_t width, int32_t height, int32_t timestampMs) override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_open; });
        const size_t at = (static_cast<size_t>(probeY) * width + probeX) * 3;
        m_frames.push_back(Frame{width, height, timestampMs,
                                 static_cast<uint32_t>(rgb[at]) << 16 | static_cast<uint32_t>(rgb[at + 1]) << 8 |
                                     rgb[at + 2]});
        m_changed.notify_all();
        return 0;
    }

    void setOpen(bool open)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_open = open;
        m_changed.notify_all();
    }

    bool waitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_frames.size() >= count; });
    }

    std::vector<Frame> frames()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_frames;
    }

    int probeX = 0;
    int probeY = 0;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = true;
    std::vector<Frame> m_frames;
};
} // namespace

class CaptureLive : public CaptureEngineTest
{
protected:
    CaptureTestMedia *newMedia(int32_t width, int32_t height, uint32_t color)
    {
        auto *media = new CaptureTestMedia(width, height, color);
        media->setRenderer(engine->captureHub()->sharedRenderer());
        // One reference for the engine's list, one for the test
        media->AddRef();
        EXPECT_EQ(engine->AddMedia(media), S_OK);
        objects.push_back(static_cast<IZorvaneMedia *>(media));
        return media;
    }
};

TEST_F(CaptureLive, MediaThatAskGetAtMostThreeThumbnailsOfTheirPictureAtTheWantedSize)
{
    CaptureTestMedia *asking = newMedia(320, 180, 0xFF0000FFu);
    CaptureTestMedia *silent = newMedia(320, 180, 0xFF00FF00u);
    asking->wantThumbnails(true, 64, 36);
    silent->wantThumbnails(false, 64, 36);
    runFrames(1);
    EXPECT_EQ(asking->QueuedThumbnailCount(), 1u);
    runFrames(5);
    EXPECT_EQ(asking->QueuedThumbnailCount(), 3u);
    EXPECT_EQ(silent->QueuedThumbnailCount(), 0u);
    EXPECT_EQ(silent->draws(), 0);
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(asking->takeThumbnail(&pixels, &width, &height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 36);
    EXPECT_EQ(pixels[18 * 64 + 32], 0x0000FFu);
    // A taken thumbnail makes room for the next one
    runFrames(1);
    EXPECT_EQ(asking->QueuedThumbnailCount(), 3u);
    EXPECT_EQ(asking->thumbnailTexturesMade(), 1);

    // A new size makes a new render texture; thumbnails queued meanwhile keep their size
    while (asking->takeThumbnail(&pixels, &width, &height)) {
    }
    asking->wantThumbnails(true, 32, 32);
    runFrames(1);
    EXPECT_EQ(asking->thumbnailTexturesMade(), 2);
    ASSERT_TRUE(asking->takeThumbnail(&pixels, &width, &height));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    // A zero size or an unknown picture size gives none
    asking->wantThumbnails(true, 0, 32);
    runFrames(2);
    EXPECT_EQ(asking->QueuedThumbnailCount(), 0u);
}

TEST_F(CaptureLive, WindowsAskingForTheMobileStreamSendReducedFramesAtMostFifteenASecond)
{
    IZorvaneRenderTarget *canvas = newTarget(2, 640, 360);
    IZorvaneRenderTarget *red = newTarget(3, 64, 64, 0xFFFF0000u);
    IZorvaneRenderTarget *window = newTarget(4, 1280, 720);
    newItem(red, box(0, 0, 64, 64), canvas, box(100, 60, 64, 64));
    newItem(canvas, box(0, 0, 640, 360), window, box(0, 0, 1280, 720));
    window->SetCaptureToMobile(1);
    CaptureLiveSink sink;
    // The red picture lies at (200, 120)-(328, 248) of the window: around (132, 92) of the frame
    sink.probeX = 132;
    sink.probeY = 92;
    CMobileStream &mobile = engine->captureHub()->mobile();
    mobile.setSink(&sink);
    mobile.startFeeder(engine->captureHub()->sharedRenderer());
    for (int i = 0; i < 2000 && sink.frames().size() < 10; ++i) {
        runFrames(1);
        if (mobile.waitingFrames() > 0)
            std::this_thread::yield();
    }
    ASSERT_TRUE(sink.waitFor(10));
    const std::vector<CaptureLiveSink::Frame> frames = sink.frames();
    EXPECT_EQ(frames[0].time, 0);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].width, 640);
        EXPECT_EQ(frames[i].height, 360);
        if (i > 0) {
            const int32_t step = frames[i].time - frames[i - 1].time;
            // Never more than 15 a second
            EXPECT_GE(step, 67) << i;
        }
    }
    EXPECT_EQ(frames.back().probe, 0xFF0000u);

    // A stream that does not take its frames holds at most three; they follow once it does
    sink.setOpen(false);
    runFrames(60);
    EXPECT_LE(mobile.waitingFrames(), CMobileStream::kMaxWaiting);
    const size_t before = sink.frames().size();
    sink.setOpen(true);
    ASSERT_TRUE(sink.waitFor(before + 3));
    // Windows that do not ask give nothing
    window->SetCaptureToMobile(0);
    runFrames(2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mobile.waitingFrames() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(mobile.waitingFrames(), 0u);
    // The feeder ends after handing over the frame it took; from then on a queued frame stays queued
    mobile.stopFeeder();
    const size_t settled = sink.frames().size();
    runFrames(30);
    EXPECT_EQ(mobile.waitingFrames(), 0u);
    EXPECT_EQ(sink.frames().size(), settled);
    mobile.setSink(nullptr);
}

TEST_F(CaptureLive, AnOpenedMediaFileGetsItsThumbnailsFromTheEngine)
{
    const std::string clip = tempPath("blue.mp4");
    QString output;
    ASSERT_TRUE(zvtest::runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                   QStringLiteral("color=c=blue:s=320x180:r=25:d=1"), QStringLiteral("-pix_fmt"),
                                   QStringLiteral("yuv420p"), QString::fromStdString(clip)},
                                  &output, 60000))
        << output.toStdString();
    IZorvaneFile *file = nullptr;
    ASSERT_EQ(com->CreateFileW(&file), S_OK);
    objects.push_back(file);
    const std::u16string path = CTextConv::toUtf16(clip.c_str());
    ASSERT_EQ(file->OpenFile(path.c_str()), S_OK);
    // A file opens once an item shows it
    IZorvaneRenderTarget *canvas = newTarget(2, 320, 180);
    newItem(file, box(0, 0, 320, 180), canvas, box(0, 0, 320, 180));
    auto *media = dynamic_cast<CFileRender *>(file);
    ASSERT_NE(media, nullptr);
    int32_t width = 0;
    int32_t height = 0;
    int32_t aspect = 0;
    // The file opens on its own thread
    for (int i = 0; i < 1000 && media->GetVideoInfo(&width, &height, &aspect) != S_OK; ++i) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(width, 320);
    runFrames(3);
    EXPECT_EQ(media->queuedThumbnails(), 0u);

    file->EnableRealThumbnail(1);
    file->SetRealThumbnailSize(80, 45);
    // A thumbnail is made once the file has a picture (decoded on the file's threads)
    for (int i = 0; i < 1000 && media->queuedThumbnails() == 0; ++i) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(media->queuedThumbnails(), 1u);
    runFrames(4);
    EXPECT_EQ(media->queuedThumbnails(), 3u);
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    media->thumbnailTextureSize(&textureWidth, &textureHeight);
    EXPECT_EQ(textureWidth, 80);
    EXPECT_EQ(textureHeight, 45);
    EXPECT_NE(media->thumbnailTexture(), 0);
    // The host takes one; the next frame fills the queue again
    std::vector<uint8_t> pixels(80 * 45 * 4, 0x7F);
    EXPECT_EQ(file->GetThumbnailFrame(pixels.data(), 0), S_OK);
    EXPECT_EQ(media->queuedThumbnails(), 2u);
    // The blue clip, blue, green, red, alpha per pixel, in every corner and the middle
    for (const size_t at : {size_t(0), size_t(79), size_t(44 * 80), size_t(44 * 80 + 79), size_t(22 * 80 + 40)}) {
        const uint8_t *p = &pixels[at * 4];
        EXPECT_GT(p[0], 200) << "pixel " << at;
        EXPECT_LT(p[1], 40) << "pixel " << at;
        EXPECT_LT(p[2], 40) << "pixel " << at;
        EXPECT_EQ(p[3], 255) << "pixel " << at;
    }
    // Three bytes red, green, blue
    std::vector<uint8_t> rgb(80 * 45 * 3, 0x7F);
    EXPECT_EQ(file->GetThumbnailFrame(rgb.data(), 3), S_OK);
    EXPECT_LT(rgb[22 * 80 * 3 + 40 * 3], 40);
    EXPECT_GT(rgb[22 * 80 * 3 + 40 * 3 + 2], 200);
    EXPECT_GT(rgb.back(), 200) << "the buffer is written to its end";
    EXPECT_EQ(file->GetThumbnailFrame(nullptr, 0), E_POINTER);
    runFrames(1);
    runFrames(1);
    EXPECT_EQ(media->queuedThumbnails(), 3u);
    file->EnableRealThumbnail(0);
    while (file->GetThumbnailFrame(pixels.data(), 0) == S_OK) {
    }
    runFrames(2);
    EXPECT_EQ(media->queuedThumbnails(), 0u);
}

TEST_F(CaptureLive, AMobileClientReceivesTheWindowAsATransportStreamUntilItsStreamCloses)
{
    IZorvaneRenderTarget *canvas = newTarget(2, 640, 360);
    IZorvaneRenderTarget *red = newTarget(3, 64, 64, 0xFFFF0000u);
    IZorvaneRenderTarget *window = newTarget(4, 640, 360);
    newItem(red, box(0, 0, 64, 64), canvas, box(100, 60, 64, 64));
    newItem(canvas, box(0, 0, 640, 360), window, box(0, 0, 640, 360));
    window->SetCaptureToMobile(1);
    CMobileStream &mobile = engine->captureHub()->mobile();
    BSTR address = CBstr::alloc(u"127.0.0.1");
    BSTR url = nullptr;
    ASSERT_EQ(callWithFrames([&] { return com->CreateOutput(&address, &url); }), S_OK);
    CBstr::free(address);
    ASSERT_NE(url, nullptr);
    const std::string endpoint = CTextConv::toUtf8(url);
    EXPECT_TRUE(mobile.feederRunning());
    EXPECT_EQ(mobile.streamCount(), 1u);
    // "tcp://127.0.0.1:PORT?listen=1"
    const size_t colon = endpoint.rfind(':');
    ASSERT_NE(colon, std::string::npos) << endpoint;
    const int port = std::atoi(endpoint.c_str() + colon + 1);
    ASSERT_GT(port, 0) << endpoint;

    int client = -1;
    for (int i = 0; i < 100 && client < 0; ++i) {
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(client, reinterpret_cast<sockaddr *>(&to), sizeof(to)) != 0) {
            ::close(client);
            client = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ASSERT_GE(client, 0);
    std::string received;
    for (int i = 0; i < 3000 && received.size() < 188 * 20; ++i) {
        runFrames(1);
        pollfd wait{client, POLLIN, 0};
        if (::poll(&wait, 1, 5) > 0) {
            char chunk[65536];
            const ssize_t got = ::recv(client, chunk, sizeof(chunk), 0);
            if (got > 0)
                received.append(chunk, static_cast<size_t>(got));
        }
    }
    ::close(client);
    ASSERT_GE(received.size(), 188 * 20);
    // MPEG-TS packets: a sync byte every 188 bytes
    const size_t start = received.find(char(0x47));
    ASSERT_NE(start, std::string::npos);
    int synced = 0;
    for (size_t at = start; at + 188 <= received.size(); at += 188)
        synced += received[at] == char(0x47) ? 1 : 0;
    EXPECT_GE(synced, 19);

    EXPECT_EQ(callWithFrames([&] { return com->RemoveOutput(&url); }), S_OK);
    CBstr::free(url);
    EXPECT_EQ(mobile.streamCount(), 0u);
    EXPECT_FALSE(mobile.feederRunning());
}
