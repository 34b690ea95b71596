#include "renderfixture.h"

#include "engine/core/cenginelog.h"
#include "engine/render/cgdidecoder.h"
#include "engine/render/cimagedecoder.h"
#include "engine/render/clibjpegturbo.h"
#include "engine/playback/cmediasample.h"
#include "engine/render/cmemoryimage.h"
#include "engine/playback/cqueue.h"
#include "engine/core/ctextconv.h"
#include "engine/render/d3dimagedecoder.h"
#include "engine/render/imagedecoderfactory.h"
#include "engine/core/ivideoplayercallback.h"
#include "engine/render/libpngdecoder.h"
#include "engine/core/memoryimageinfo.h"
#include "engine/playback/playbacktypes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace {
// Waits at most two seconds for a sample of the queue.
CMediaSample *nextSample(CQueue *queue)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    CMediaSample *sample = nullptr;
    while (std::chrono::steady_clock::now() < deadline) {
        if (queue->tryPop(&sample) && sample)
            return sample;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}

std::string tempPath(const QTemporaryDir &folder, const char *name)
{
    return (folder.path() + QLatin1Char('/') + QLatin1String(name)).toStdString();
}

// The host side: answers picture requests as the test says and records what it was asked,
// and collects engine log lines.
class FakeHost : public IVideoPlayerCallback
{
public:
    struct Request
    {
        int64_t timestamp;
        int32_t refresh;
    };
    using Answer = std::function<void(MEMORY_IMAGE_INFO *, CMediaSample *)>;

    void OnRenderNotify(IZorvaneRenderItem *, int32_t, int64_t, RenderNotifyRecord *) override {}
    void OnPlayStatus(EnginePlayStatus *) override {}
    void OnRequestImage(IZorvaneFile *, void *request, CMediaSample *sample) override
    {
        MEMORY_IMAGE_INFO *info = static_cast<MEMORY_IMAGE_INFO *>(request);
        std::lock_guard<std::mutex> guard(lock);
        requests.push_back(Request{info->timestamp, info->refresh});
        lastRowSize = info->rowSize;
        if (!answers.empty()) {
            Answer answer = answers.front();
            if (answers.size() > 1)
                answers.erase(answers.begin());
            answer(info, sample);
        }
    }
    void OnLogMessage(int32_t, const char16_t *line) override
    {
        std::lock_guard<std::mutex> guard(lock);
        logs.push_back(CTextConv::toUtf8(line));
    }
    bool logged(const std::string &text)
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const std::string &line : logs)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<Request> requestsSoFar()
    {
        std::lock_guard<std::mutex> guard(lock);
        return requests;
    }
    // The source's thread goes on requesting while the test reads
    int32_t rowSizeSoFar()
    {
        std::lock_guard<std::mutex> guard(lock);
        return lastRowSize;
    }

    std::mutex lock;
    std::vector<Answer> answers;
    std::vector<Request> requests;
    std::vector<std::string> logs;
    int32_t lastRowSize = -1;
};

QImage patternImage(int w, int h, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 40, y * 60, 100, 255 - x * 20));
    return image;
}
} // namespace

class SourceTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        CEngineLog::setHostCallback(&m_host);
    }
    void TearDown() override
    {
        CEngineLog::setHostCallback(nullptr);
        CGLRender::setMaxTextureSizeOverride(0, 0);
        RenderTest::TearDown();
    }
    QTemporaryDir m_folder;
    FakeHost m_host;
};

TEST_F(SourceTest, AStillPictureIsHeldWithItsSizeAndAlpha)
{
    const std::string path = tempPath(m_folder, "picture.png");
    const QImage image = patternImage(6, 4);
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
    CImageDecoder *source = new CImageDecoder;
    ASSERT_TRUE(source->Init());
    ASSERT_TRUE(source->Open(CTextConv::toUtf16(path.c_str())));
    int32_t format = 0, w = 0, h = 0;
    float aspect = 0;
    ASSERT_TRUE(source->GetVideoFormat(&format, &w, &h, &aspect));
    EXPECT_EQ(format, AV_PIX_FMT_BGRA);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    EXPECT_FLOAT_EQ(aspect, 1.0f);
    EXPECT_EQ(source->GetSourceKind(), 2);
    EXPECT_EQ(source->GetDuration(), 0);
    EXPECT_EQ(source->GetAudioQueue(), nullptr);
    EXPECT_FALSE(source->GetAudioFormat(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(source->GetPlayStatus(), PS_OPENING);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, source->pixels().data() + (y * 6 + x) * 4, 4);
            EXPECT_EQ(pixel, image.pixel(x, y)) << x << "," << y;
        }
    source->Close();
    EXPECT_EQ(source->GetPlayStatus(), PS_CLOSED);
    EXPECT_FALSE(source->GetVideoFormat(&format, &w, &h, &aspect));
    source->Release();

    CImageDecoder *missing = new CImageDecoder;
    missing->Init();
    EXPECT_FALSE(missing->Open(u"/nonexistent/picture.png"));
    EXPECT_EQ(missing->GetPlayStatus(), PS_OPENING);
    const std::string text = tempPath(m_folder, "text.png");
    QFile file(QString::fromStdString(text));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    EXPECT_FALSE(missing->Open(CTextConv::toUtf16(text.c_str())));
    missing->Close();
    missing->Release();
}

TEST_F(SourceTest, TheStillPictureIsQueuedOnPauseAndAgainOnEverySeek)
{
    const std::string path = tempPath(m_folder, "picture.bmp");
    ASSERT_TRUE(patternImage(4, 2, QImage::Format_RGB32).save(QString::fromStdString(path)));
    CImageDecoder *source = new CImageDecoder;
    source->Init();
    source->setRenderer(std::make_shared<CGLRender>());
    ASSERT_TRUE(source->Open(CTextConv::toUtf16(path.c_str())));
    PLAY_PROPERTY property{};
    property.llDuration = 4000;
    source->SetPlayProperty(property);
    source->Pause();
    EXPECT_EQ(source->GetPlayStatus(), PS_PAUSED);
    const int32_t worker = source->threadId();
    source->Play();
    EXPECT_EQ(source->threadId(), worker) << "one worker only";
    CQueue *queue = source->GetVideoQueue();
    CMediaSample *frame = nextSample(queue);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->frame(), nullptr);
    EXPECT_EQ(frame->pts(), 0);
    EXPECT_EQ(frame->duration(), 4000);
    EXPECT_EQ(frame->frame()->format, AV_PIX_FMT_BGRA);
    EXPECT_EQ(frame->frame()->width, 4);
    EXPECT_EQ(frame->frame()->linesize[0], 16);
    delete frame;
    CMediaSample *end = nextSample(queue);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->isEndOfStream());
    EXPECT_EQ(end->userValue(), 0);
    delete end;
    EXPECT_TRUE(source->IsEndOfStream());

    source->Seek(5000);
    CMediaSample *marker = nextSample(queue);
    ASSERT_NE(marker, nullptr);
    int32_t value = -1;
    EXPECT_TRUE(marker->isFlush(&value));
    EXPECT_TRUE(marker->flushClears());
    EXPECT_EQ(value, 0);
    delete marker;
    frame = nextSample(queue);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pts(), 5000);
    delete frame;
    end = nextSample(queue);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->isEndOfStream());
    delete end;
    EXPECT_EQ(source->GetCurrentPosition(), 5000);

    // A lost device empties the queue; the reset builds the picture again
    source->OnDeviceLost();
    EXPECT_EQ(queue->count(), 0);
    source->OnDeviceReset();
    marker = nextSample(queue);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isFlush());
    delete marker;
    frame = nextSample(queue);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->frame(), nullptr);
    delete frame;

    CBaseInputSource *copy = source->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsOpened());
    copy->Close();
    copy->Release();
    source->Close();
    EXPECT_EQ(source->GetPlayStatus(), PS_CLOSED);
    source->Release();
}

TEST_F(SourceTest, WithoutARendererTheStillSourceStillEnds)
{
    const std::string path = tempPath(m_folder, "picture.png");
    ASSERT_TRUE(patternImage(2, 2).save(QString::fromStdString(path)));
    CImageDecoder *source = new CImageDecoder;
    source->Init();
    ASSERT_TRUE(source->Open(CTextConv::toUtf16(path.c_str())));
    source->Play();
    CMediaSample *end = nextSample(source->GetVideoQueue());
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->isEndOfStream()) << "the end comes without a picture";
    delete end;
    bool failed = false;
    for (const std::string &line : source->historyLines())
        failed = failed || line.find("PushImage = Failed!") != std::string::npos;
    EXPECT_TRUE(failed);
    source->Close();
    source->Release();

    // Closing an opened source that never played
    CImageDecoder *idle = new CImageDecoder;
    idle->Init();
    ASSERT_TRUE(idle->Open(CTextConv::toUtf16(path.c_str())));
    idle->Close();
    EXPECT_EQ(idle->GetPlayStatus(), PS_CLOSED);
    EXPECT_FALSE(idle->GetVideoQueue()->isUsable());
    idle->Release();
}

TEST_F(SourceTest, PicturesLargerThanTheMaximumTextureAreScaledToFit)
{
    CGLRender::setMaxTextureSizeOverride(100, 100);
    struct Case
    {
        int w, h, fitW, fitH;
    };
    for (const Case &c : {Case{250, 125, 100, 50}, Case{125, 250, 50, 100}, Case{90, 60, 90, 60}, Case{300, 300, 100, 100}}) {
        QImage image(c.w, c.h, QImage::Format_ARGB32);
        image.fill(qRgba(10, 200, 30, 255));
        const std::string path = tempPath(m_folder, "big.png");
        ASSERT_TRUE(image.save(QString::fromStdString(path)));
        CImageDecoder *source = new CImageDecoder;
        source->Init();
        ASSERT_TRUE(source->Open(CTextConv::toUtf16(path.c_str())));
        EXPECT_EQ(source->width(), c.fitW);
        EXPECT_EQ(source->height(), c.fitH);
        uint32_t pixel = 0;
        std::memcpy(&pixel, source->pixels().data() + source->pixels().size() / 2, 4);
        EXPECT_COLOR(pixel, argb(255, 10, 200, 30));
        source->Close();
        source->Release();
    }
}

TEST_F(SourceTest, ABlankPictureIsWrittenInTheFormatOfItsName)
{
    const std::string png = tempPath(m_folder, "blank.PNG");
    ASSERT_TRUE(writeBlankImage(CTextConv::toUtf16(png.c_str()).c_str(), 16, 8));
    QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(16, 8));
    ASSERT_TRUE(image.hasAlphaChannel());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(image.pixel(x, y), 0u);
    const std::string bmp = tempPath(m_folder, "blank.bmp");
    EXPECT_TRUE(writeTransparentPng(CTextConv::toUtf16(bmp.c_str()).c_str(), 4, 4));
    EXPECT_EQ(QImage(QString::fromStdString(bmp)).size(), QSize(4, 4));
    const std::string jpg = tempPath(m_folder, "blank.jpg");
    EXPECT_TRUE(writeBlankImage(CTextConv::toUtf16(jpg.c_str()).c_str(), 4, 4));
    EXPECT_FALSE(writeBlankImage(CTextConv::toUtf16(tempPath(m_folder, "blank.xyz").c_str()).c_str(), 4, 4));
    EXPECT_FALSE(writeBlankImage(CTextConv::toUtf16(png.c_str()).c_str(), 0, 4));
    EXPECT_FALSE(writeBlankImage(nullptr, 4, 4));
}

TEST_F(SourceTest, MemoryPicturesComeFromTheHostWithTimeStamps)
{
    std::vector<uint32_t> pixels(8 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = argb(255, static_cast<int>(i * 7), 30, 60);
    m_host.answers.push_back([&pixels](MEMORY_IMAGE_INFO *info, CMediaSample *) {
        info->pixels = reinterpret_cast<const uint8_t *>(pixels.data());
        info->width = 8;
        info->height = 4;
        info->rowSize = 0;
        info->colorType = CDT_BGRA;
        info->duration = 40;
    });
    CMemoryImage *source = new CMemoryImage;
    source->Init();
    EXPECT_EQ(source->GetPlayStatus(), 0);
    ASSERT_TRUE(source->Open(u"host picture", 8, 4, 60000, false, false));
    EXPECT_EQ(source->GetSourceKind(), 2);
    EXPECT_EQ(source->playProperty().llDuration, 60000);
    int32_t format = 0, w = 0, h = 0;
    ASSERT_TRUE(source->GetVideoFormat(&format, &w, &h, nullptr));
    EXPECT_EQ(format, -1);
    EXPECT_EQ(w, 8);
    source->setOwner(&m_host);
    source->Play();
    EXPECT_EQ(source->GetPlayStatus(), PS_PLAYING);
    CQueue *queue = source->GetVideoQueue();
    for (int64_t expected : {0, 40, 80}) {
        CMediaSample *sample = nextSample(queue);
        ASSERT_NE(sample, nullptr);
        ASSERT_NE(sample->frame(), nullptr);
        EXPECT_EQ(sample->pts(), expected);
        EXPECT_EQ(sample->duration(), 40);
        const AVFrame *frame = sample->frame();
        EXPECT_EQ(frame->format, AV_PIX_FMT_BGRA);
        EXPECT_EQ(frame->width, 8);
        EXPECT_EQ(frame->height, 4);
        EXPECT_EQ(std::memcmp(frame->data[0] + frame->linesize[0], pixels.data() + 8, 32), 0);
        EXPECT_EQ(frame->crop_right, 0u);
        delete sample;
    }
    EXPECT_EQ(m_host.rowSizeSoFar(), 32) << "a row size of 0 is written back";
    std::vector<FakeHost::Request> requests = m_host.requestsSoFar();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].refresh, 1) << "nothing delivered yet";
    EXPECT_EQ(requests[1].refresh, 0);

    // Abort does not stop this source; a seek starts again at its position, refreshed
    source->Abort();
    source->Seek(5000);
    CMediaSample *sample = nullptr;
    for (int i = 0; i < 10; ++i) {
        sample = nextSample(queue);
        ASSERT_NE(sample, nullptr);
        if (sample->isFlush())
            break;
        delete sample;
        sample = nullptr;
    }
    ASSERT_NE(sample, nullptr) << "a seek marker";
    EXPECT_TRUE(sample->flushClears());
    delete sample;
    for (int64_t expected : {5000, 5040}) {
        sample = nextSample(queue);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->pts(), expected);
        delete sample;
    }
    EXPECT_EQ(source->GetCurrentPosition() >= 5040, true);
    requests = m_host.requestsSoFar();
    bool refreshedAtSeek = false;
    for (const FakeHost::Request &r : requests)
        refreshedAtSeek = refreshedAtSeek || (r.timestamp == 5000 && r.refresh == 1);
    EXPECT_TRUE(refreshedAtSeek);
    source->Close();
    EXPECT_EQ(source->GetPlayStatus(), PS_CLOSED);
    source->Release();
}

TEST_F(SourceTest, AChangedPartIsCopiedAloneAndPlacedByTheRenderer)
{
    std::vector<uint32_t> whole(8 * 4, argb(255, 255, 0, 0));
    std::vector<uint32_t> part(4 * 2, argb(255, 0, 255, 0));
    int answer = 0;
    m_host.answers.push_back([&](MEMORY_IMAGE_INFO *info, CMediaSample *) {
        info->width = 8;
        info->height = 4;
        info->colorType = CDT_BGRA;
        if (answer++ == 0) {
            info->pixels = reinterpret_cast<const uint8_t *>(whole.data());
            info->rowSize = 32;
        } else {
            // Only (2, 1) to (6, 3) changed; the pixels point at the part's first pixel
            info->pixels = reinterpret_cast<const uint8_t *>(part.data());
            info->rowSize = 16;
            info->changedLeft = 2;
            info->changedTop = 1;
            info->changedRight = 6;
            info->changedBottom = 3;
        }
    });
    CMemoryImage *source = new CMemoryImage;
    source->Init();
    ASSERT_TRUE(source->Open(u"parts", 8, 4, 60000, true, false));
    EXPECT_EQ(source->GetSourceKind(), 1);
    source->setOwner(&m_host);
    source->Play();
    CMediaSample *first = nextSample(source->GetVideoQueue());
    CMediaSample *second = nextSample(source->GetVideoQueue());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    AVFrame *changed = second->frame();
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->width, 4);
    EXPECT_EQ(changed->height, 2);
    EXPECT_EQ(changed->crop_left, 2u);
    EXPECT_EQ(changed->crop_top, 1u);
    EXPECT_EQ(changed->crop_right, 8u);
    EXPECT_EQ(changed->crop_bottom, 4u);
    source->Close();
    source->Release();

    // The renderer writes the part into the picture it has
    int64_t texture = 0;
    ASSERT_TRUE(render()->CreateTexture(8, 4, 0, 0, &texture));
    track(texture);
    ASSERT_EQ(render()->UploadFrame(first->frame(), 0, RenderTiming{0, 40, 0}, texture), 0);
    ASSERT_EQ(render()->UploadFrame(second->frame(), 0, RenderTiming{40, 40, 0}, texture), 0);
    delete first;
    delete second;
    const std::vector<uint32_t> p = readPixels(texture);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 3;
            EXPECT_COLOR(p[static_cast<size_t>(y * 8 + x)], inside ? argb(255, 0, 255, 0) : argb(255, 255, 0, 0)) << x << "," << y;
        }
}

TEST_F(SourceTest, BadAnswersAreRefusedAndTheHostMayFillTheSample)
{
    std::vector<uint8_t> bytes(8 * 4 * 4, 0x40);
    auto base = [&bytes](MEMORY_IMAGE_INFO *info) {
        info->pixels = bytes.data();
        info->width = 8;
        info->height = 4;
        info->rowSize = 32;
        info->colorType = CDT_BGRA;
        info->changedLeft = info->changedTop = info->changedRight = info->changedBottom = 0;
        info->duration = 10;
    };
    m_host.answers = {
        [&](MEMORY_IMAGE_INFO *info, CMediaSample *) {
            base(info);
            info->changedLeft = 6;
            info->changedRight = 10;
            info->changedBottom = 2;
        },
        [&](MEMORY_IMAGE_INFO *info, CMediaSample *) {
            base(info);
            info->rowSize = 8;
        },
        [&](MEMORY_IMAGE_INFO *info, CMediaSample *) {
            base(info);
            info->colorType = static_cast<tagColorDataType>(7);
        },
        [&](MEMORY_IMAGE_INFO *info, CMediaSample *) {
            base(info);
            info->width = 100000;
        },
        [](MEMORY_IMAGE_INFO *, CMediaSample *) {},
        [&](MEMORY_IMAGE_INFO *info, CMediaSample *sample) {
            // No pixels: a BGR24 picture in the sample
            info->width = 2;
            info->height = 2;
            info->duration = 10;
            const uint8_t rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
            sample->CreateFromBuffer(2, 6, 2, CDT_BGR24, rgb);
        },
        [&](MEMORY_IMAGE_INFO *info, CMediaSample *) {
            base(info);
            info->endOfStream = 1;
            info->pixels = nullptr;
        },
    };
    CMemoryImage *source = new CMemoryImage;
    source->Init();
    ASSERT_TRUE(source->Open(u"bad answers", 8, 4, 60000, false, false));
    source->setOwner(&m_host);
    source->Play();
    CMediaSample *sample = nextSample(source->GetVideoQueue());
    ASSERT_NE(sample, nullptr);
    ASSERT_NE(sample->frame(), nullptr) << "the refused answers delivered nothing";
    EXPECT_EQ(sample->frame()->format, AV_PIX_FMT_BGR24);
    EXPECT_EQ(sample->frame()->width, 2);
    EXPECT_GE(m_host.requestsSoFar().size(), 6u);
    delete sample;
    CMediaSample *end = nextSample(source->GetVideoQueue());
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->isEndOfStream());
    EXPECT_TRUE(source->IsEndOfStream());
    delete end;
    // After the end the first request of a seek is a refresh
    const size_t before = m_host.requestsSoFar().size();
    m_host.answers = {[&](MEMORY_IMAGE_INFO *info, CMediaSample *) {
        base(info);
        info->endOfStream = 0;
    }};
    source->Seek(0);
    CMediaSample *marker = nextSample(source->GetVideoQueue());
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isFlush());
    delete marker;
    sample = nextSample(source->GetVideoQueue());
    ASSERT_NE(sample, nullptr);
    delete sample;
    const std::vector<FakeHost::Request> requests = m_host.requestsSoFar();
    ASSERT_GT(requests.size(), before);
    EXPECT_EQ(requests[before].refresh, 1);
    EXPECT_EQ(requests[before].timestamp, 0);
    source->Close();
    source->Release();

    // Larger than the maximum texture: refused at open
    CGLRender::setMaxTextureSizeOverride(64, 64);
    CMemoryImage *big = new CMemoryImage;
    big->Init();
    EXPECT_FALSE(big->Open(u"big", 100, 10, 60000, false, false));
    big->Close();
    big->Release();
}

TEST_F(SourceTest, JpegPicturesKeepTheirYuvLayoutUnlessFitted)
{
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(qRgb(200, 60, 30));
    const std::string path = tempPath(m_folder, "colour.jpg");
    ASSERT_TRUE(image.save(QString::fromStdString(path), "JPEG", 95));
    CLibJpegTurbo decoder;
    ASSERT_TRUE(decoder.Open(path.c_str()));
    int32_t w = 0, h = 0;
    ASSERT_TRUE(decoder.GetSize(&w, &h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    ASSERT_TRUE(decoder.Buffer());
    decoder.SetPts(1234);
    AVFrame *frame = nullptr;
    ASSERT_TRUE(decoder.Decode(&frame));
    EXPECT_EQ(frame->format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(frame->width, 64);
    EXPECT_EQ(frame->pts, 1234);
    EXPECT_EQ(frame->color_range, AVCOL_RANGE_JPEG);
    // The renderer turns it back into the colour
    int64_t texture = 0;
    ASSERT_TRUE(render()->CreateTexture(64, 32, 0, 0, &texture));
    track(texture);
    ASSERT_EQ(render()->UploadFrame(frame, 0, RenderTiming{0, 0, 0}, texture), 0);
    av_frame_free(&frame);
    EXPECT_COLOR_TOL(pixelAt(texture, 30, 15), argb(255, 200, 60, 30), 6);
    decoder.Close();

    // Above the maximum: RGB at the largest scale that fits
    CGLRender::setMaxTextureSizeOverride(32, 32);
    ASSERT_TRUE(decoder.Open(path.c_str()));
    ASSERT_TRUE(decoder.Buffer());
    ASSERT_TRUE(decoder.Decode(&frame));
    EXPECT_EQ(frame->format, AV_PIX_FMT_RGB24);
    EXPECT_EQ(frame->width, 32);
    EXPECT_EQ(frame->height, 16);
    EXPECT_NEAR(frame->data[0][16 * 3], 200, 6);
    av_frame_free(&frame);
    CGLRender::setMaxTextureSizeOverride(0, 0);

    // Grey pictures come out as RGB
    QImage grey(16, 16, QImage::Format_Grayscale8);
    grey.fill(90);
    const std::string greyPath = tempPath(m_folder, "grey.jpg");
    ASSERT_TRUE(grey.save(QString::fromStdString(greyPath), "JPEG", 95));
    ASSERT_TRUE(decoder.Open(greyPath.c_str()));
    ASSERT_TRUE(decoder.Buffer());
    ASSERT_TRUE(decoder.Decode(&frame));
    EXPECT_EQ(frame->format, AV_PIX_FMT_RGB24);
    EXPECT_NEAR(frame->data[0][0], 90, 3);
    av_frame_free(&frame);

    // Too small a file, and a damaged one
    const std::string tiny = tempPath(m_folder, "tiny.jpg");
    QFile small(QString::fromStdString(tiny));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    QFile whole(QString::fromStdString(path));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    small.write(bytes.left(10));
    small.close();
    EXPECT_FALSE(decoder.Open(tiny.c_str()));
    EXPECT_FALSE(decoder.GetSize(&w, &h));
    // A busy picture, so that the cut falls well after the header
    QImage busy(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            busy.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, (x ^ y) & 255));
    QByteArray busyBytes;
    QBuffer buffer(&busyBytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(busy.save(&buffer, "JPEG", 95));
    const std::string cut = tempPath(m_folder, "cut.jpg");
    QFile damaged(QString::fromStdString(cut));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(busyBytes.left(busyBytes.size() * 2 / 3));
    damaged.close();
    ASSERT_TRUE(decoder.Open(cut.c_str()));
    ASSERT_TRUE(decoder.Buffer());
    frame = nullptr;
    EXPECT_FALSE(decoder.Decode(&frame)) << "no half picture passed off as a whole one";
    EXPECT_EQ(frame, nullptr);
}

TEST_F(SourceTest, PngPicturesByColourType)
{
    struct Case
    {
        const char *name;
        QImage::Format format;
        int pixelFormat;
    };
    const Case cases[] = {{"rgb.png", QImage::Format_RGB888, AV_PIX_FMT_RGB24},
                          {"rgba.png", QImage::Format_ARGB32, AV_PIX_FMT_RGBA},
                          {"grey.png", QImage::Format_Grayscale8, AV_PIX_FMT_GRAY8},
                          {"deep.png", QImage::Format_RGBA64, AV_PIX_FMT_RGBA}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = patternImage(5, 3).convertToFormat(c.format);
        const std::string path = tempPath(m_folder, c.name);
        ASSERT_TRUE(image.save(QString::fromStdString(path)));
        LibpngDecoder decoder;
        ASSERT_TRUE(decoder.Open(path.c_str()));
        int32_t w = 0, h = 0;
        ASSERT_TRUE(decoder.GetSize(&w, &h));
        EXPECT_EQ(w, 5);
        EXPECT_EQ(h, 3);
        ASSERT_TRUE(decoder.Buffer());
        decoder.SetPts(77);
        AVFrame *frame = nullptr;
        ASSERT_TRUE(decoder.Decode(&frame));
        EXPECT_EQ(frame->format, c.pixelFormat);
        EXPECT_EQ(frame->pts, 77);
        const QRgb expected = image.pixel(3, 2);
        const uint8_t *p = frame->data[0] + 2 * frame->linesize[0];
        if (c.pixelFormat == AV_PIX_FMT_GRAY8) {
            EXPECT_NEAR(p[3], qGray(expected), 1);
        } else {
            const int bpp = c.pixelFormat == AV_PIX_FMT_RGB24 ? 3 : 4;
            EXPECT_NEAR(p[3 * bpp], qRed(expected), 1);
            EXPECT_NEAR(p[3 * bpp + 1], qGreen(expected), 1);
            EXPECT_NEAR(p[3 * bpp + 2], qBlue(expected), 1);
            if (bpp == 4)
                EXPECT_NEAR(p[3 * bpp + 3], qAlpha(expected), 1);
        }
        av_frame_free(&frame);
    }

    // Palette pictures are refused at open, cut files at decoding
    QImage palette = patternImage(4, 4).convertToFormat(QImage::Format_Indexed8);
    const std::string palettePath = tempPath(m_folder, "palette.png");
    ASSERT_TRUE(palette.save(QString::fromStdString(palettePath)));
    LibpngDecoder decoder;
    EXPECT_FALSE(decoder.Open(palettePath.c_str()));
    EXPECT_TRUE(m_host.logged("unsupport pixel type 3"));
    QImage large = patternImage(64, 64);
    const std::string largePath = tempPath(m_folder, "large.png");
    ASSERT_TRUE(large.save(QString::fromStdString(largePath)));
    QFile file(QString::fromStdString(largePath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::string cut = tempPath(m_folder, "cut.png");
    QFile damaged(QString::fromStdString(cut));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes.left(bytes.size() / 2));
    damaged.close();
    ASSERT_TRUE(decoder.Open(cut.c_str()));
    ASSERT_TRUE(decoder.Buffer());
    AVFrame *frame = nullptr;
    EXPECT_FALSE(decoder.Decode(&frame));
    EXPECT_TRUE(m_host.logged("Read Error"));
    EXPECT_TRUE(m_host.logged("libpng decode"));
    const std::string empty = tempPath(m_folder, "empty.png");
    QFile none(QString::fromStdString(empty));
    ASSERT_TRUE(none.open(QIODevice::WriteOnly));
    none.close();
    EXPECT_FALSE(decoder.Open(empty.c_str()));
}

TEST_F(SourceTest, TheGeneralDecodersAndTheFactory)
{
    QImage image = patternImage(6, 5, QImage::Format_RGB32);
    const std::string bmp = tempPath(m_folder, "picture.bmp");
    ASSERT_TRUE(image.save(QString::fromStdString(bmp)));
    CGdiDecoder general;
    ASSERT_TRUE(general.Open(bmp.c_str()));
    ASSERT_TRUE(general.Buffer());
    AVFrame *frame = nullptr;
    ASSERT_TRUE(general.Decode(&frame));
    EXPECT_EQ(frame->format, AV_PIX_FMT_BGR24);
    EXPECT_EQ(frame->width, 6);
    EXPECT_EQ(frame->linesize[0] % 16, 0);
    const uint8_t *p = frame->data[0] + 4 * frame->linesize[0] + 3 * 3;
    EXPECT_EQ(p[0], qBlue(image.pixel(3, 4)));
    EXPECT_EQ(p[1], qGreen(image.pixel(3, 4)));
    EXPECT_EQ(p[2], qRed(image.pixel(3, 4)));
    av_frame_free(&frame);
    // Fitted into the maximum texture size
    CGLRender::setMaxTextureSizeOverride(3, 3);
    ASSERT_TRUE(general.Decode(&frame));
    EXPECT_EQ(frame->height, 3);
    EXPECT_EQ(frame->width, 3);
    av_frame_free(&frame);
    CGLRender::setMaxTextureSizeOverride(0, 0);
    const std::string tiny = tempPath(m_folder, "tiny.bmp");
    QFile small(QString::fromStdString(tiny));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write("0123456789");
    small.close();
    EXPECT_FALSE(general.Open(tiny.c_str()));
    EXPECT_FALSE(general.GetSize(nullptr, nullptr));
    EXPECT_FALSE(general.Buffer());

    D3DImageDecoder direct;
    ASSERT_TRUE(direct.Open(bmp.c_str()));
    int32_t w = 0, h = 0;
    ASSERT_TRUE(direct.GetSize(&w, &h));
    EXPECT_EQ(w, 6);
    ASSERT_TRUE(direct.Buffer());
    direct.SetPts(9);
    ASSERT_TRUE(direct.Decode(&frame));
    EXPECT_EQ(frame->format, AV_PIX_FMT_BGRA);
    EXPECT_EQ(frame->pts, 9);
    uint32_t pixel = 0;
    std::memcpy(&pixel, frame->data[0] + 2 * frame->linesize[0] + 4, 4);
    EXPECT_EQ(pixel, image.pixel(1, 2));
    av_frame_free(&frame);

    EXPECT_NE(dynamic_cast<CGdiDecoder *>(createDecoder(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<D3DImageDecoder *>(createDecoder(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<LibpngDecoder *>(createDecoder(2).get()), nullptr);
    EXPECT_NE(dynamic_cast<CLibJpegTurbo *>(createDecoder(3).get()), nullptr);
    EXPECT_EQ(createDecoder(4), nullptr);
    EXPECT_EQ(createDecoder(-1), nullptr);
}
