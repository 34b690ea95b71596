// Picture folders played as video: the source with its decode pool, and the "IMG_SEQ:" input
// format handed to FFmpeg, on real picture files in temporary folders.
#include "sourcestestsupport.h"

#include "engine/playback/cfileinfo.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/playback/ffplayer.h"
#include "engine/render/imagesequencedemuxer.h"
#include "engine/render/picturefolder.h"
#include "engine/playback/playbacktypes.h"
#include "engine/render/readqueue.h"
#include "engine/render/sequenceframes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <array>
#include <chrono>
#include <thread>
#include <memory>

namespace {
struct SequenceSampleDeleter
{
    void operator()(CMediaSample *sample) const { delete sample; }
};
using SequenceSample = std::unique_ptr<CMediaSample, SequenceSampleDeleter>;

// Red, green and blue of the first pixel of an RGB24 or BGR24 frame.
std::array<int, 3> sequenceFirstPixel(const AVFrame *frame)
{
    const uint8_t *p = frame->data[0];
    if (frame->format == AV_PIX_FMT_BGR24)
        return {p[2], p[1], p[0]};
    return {p[0], p[1], p[2]};
}

QByteArray sequencePngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class SequenceSourceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override
    {
        if (m_source) {
            m_source->Close();
            m_source->Release();
        }
    }
    QString path(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }
    void savePng(const char *name, QRgb colour, int w = 8, int h = 6)
    {
        ASSERT_TRUE(sourcestest::solidImage(w, h, colour).save(path(name), "PNG"));
    }
    SequenceFrames *open(int32_t rate = 30)
    {
        m_source = new SequenceFrames;
        EXPECT_TRUE(m_source->Init());
        EXPECT_TRUE(m_source->Open(m_dir.path().toStdU16String(), 0));
        EXPECT_TRUE(m_source->SetFrameRate(rate));
        return m_source;
    }
    SequenceSample next() { return SequenceSample(sourcestest::waitSample(m_source->GetVideoQueue())); }

    QTemporaryDir m_dir;
    sourcestest::LogCollector m_log;
    SequenceFrames *m_source = nullptr;
};

TEST(SequenceFolderOrder, DigitRunsCompareByValue)
{
    struct Case
    {
        const char *a;
        const char *b;
        bool less;
    };
    const Case cases[] = {
        {"img1.png", "img2.png", true},   {"img2.png", "img10.png", true}, {"img10.png", "img2.png", false},
        {"img09.png", "img10.png", true}, {"a.png", "b.png", true},        {"img.png", "img.pngx", true},
        {"img01.png", "img1.png", false}, {"img1.png", "img01.png", true}, {"x2y10", "x2y9", false},
        {"same", "same", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureFolder::naturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST_F(SequenceSourceTest, CollectsPngJpgTifInNumberOrderWithADecoderPerType)
{
    savePng("img10.png", qRgb(10, 0, 0));
    savePng("img2.png", qRgb(2, 0, 0));
    savePng("img1.png", qRgb(1, 0, 0));
    ASSERT_TRUE(sourcestest::solidImage(8, 6, qRgb(0, 0, 200)).save(path("e.jpg"), "JPEG"));
    // A TIFF made by the ffmpeg program (Qt writes none here)
    ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                 QStringLiteral("-i"), QStringLiteral("color=c=0x00FF00:s=8x6"), QStringLiteral("-frames:v"),
                                 QStringLiteral("1"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"), path("img3.tif")}),
              0);
    // Other spellings are not part of a sequence
    for (const char *name : {"b.JPG", "c.tiff", "d.jpeg", "notes.txt", "noext"})
        ASSERT_TRUE(sourcestest::writeFile(path(name), "not a picture"));
    SequenceFrames *source = open();
    EXPECT_EQ(source->GetPlayStatus(), PS_OPENED);
    std::vector<std::string> names;
    for (const std::string &p : source->picturePaths())
        names.push_back(p.substr(p.rfind('/') + 1));
    EXPECT_EQ(names, (std::vector<std::string>{"e.jpg", "img1.png", "img2.png", "img3.tif", "img10.png"}));
    EXPECT_EQ(source->chosenKind(0), 2);
    EXPECT_EQ(source->chosenKind(1), 3);
    EXPECT_EQ(source->chosenKind(2), 0);
    EXPECT_EQ(source->GetSourceKind(), 2);
    EXPECT_EQ(source->GetAudioQueue(), nullptr);
    EXPECT_FALSE(source->GetAudioFormat(nullptr, nullptr, nullptr, nullptr));
    int32_t format = 0, w = 0, h = 0;
    float aspect = 0;
    EXPECT_TRUE(source->GetVideoFormat(&format, &w, &h, &aspect));
    EXPECT_EQ(format, -1);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);

    // The pictures play in that order, each with its own decoder
    source->Play();
    SequenceSample first = next();
    ASSERT_TRUE(first && first->frame());
    EXPECT_EQ(first->frame()->format, AV_PIX_FMT_YUV420P);
    const std::array<int, 3> expected[] = {{1, 0, 0}, {2, 0, 0}, {0, 255, 0}, {10, 0, 0}};
    for (const std::array<int, 3> &colour : expected) {
        SequenceSample sample = next();
        ASSERT_TRUE(sample && sample->frame());
        // The TIFF's green went through the ffmpeg program's colour conversion
        const std::array<int, 3> pixel = sequenceFirstPixel(sample->frame());
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[static_cast<size_t>(c)], colour[static_cast<size_t>(c)], 2);
    }
}

TEST_F(SequenceSourceTest, FramesAreTimedAtTheRateAndThePassRepeats)
{
    savePng("f1.png", qRgb(255, 0, 0));
    savePng("f2.png", qRgb(0, 255, 0));
    savePng("f3.png", qRgb(0, 0, 255));
    SequenceFrames *source = open(30);
    EXPECT_EQ(source->GetDuration(), 100);
    EXPECT_FALSE(source->SetFrameRate(0));
    EXPECT_FALSE(source->SetFrameRate(-5));
    EXPECT_EQ(source->frameRate(), 30);
    // Nothing comes before Play
    EXPECT_EQ(sourcestest::waitSample(source->GetVideoQueue(), std::chrono::milliseconds(50)), nullptr);
    source->Play();
    source->Play();
    EXPECT_EQ(source->GetPlayStatus(), PS_PLAYING);
    const std::array<std::array<int, 3>, 3> colours{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}};
    const int64_t stamps[] = {0, 33, 66};
    for (int i = 0; i < 3; ++i) {
        SequenceSample sample = next();
        ASSERT_TRUE(sample && sample->frame()) << i;
        EXPECT_EQ(sample->pts(), stamps[i]);
        EXPECT_EQ(sample->duration(), 33);
        EXPECT_EQ(sequenceFirstPixel(sample->frame()), colours[i]);
    }
    SequenceSample end = next();
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->isEndOfStream());
    EXPECT_EQ(end->userValue(), 0);
    SequenceSample loop = next();
    ASSERT_TRUE(loop);
    int32_t serial = -1;
    EXPECT_TRUE(loop->isFlush(&serial));
    EXPECT_FALSE(loop->flushClears());
    EXPECT_EQ(serial, 1);
    SequenceSample again = next();
    ASSERT_TRUE(again && again->frame());
    EXPECT_EQ(again->pts(), 0);
    EXPECT_EQ(sequenceFirstPixel(again->frame()), colours[0]);
}

TEST_F(SequenceSourceTest, SeeksContinueAtThePictureOfThePosition)
{
    for (int i = 0; i < 62; ++i) {
        const QByteArray name = QByteArray("p") + QByteArray::number(i) + ".png";
        savePng(name.constData(), qRgb(i, 0, 0), 4, 4);
    }
    SequenceFrames *source = open(30);
    // A seek before Play: the marker first, then picture 60
    source->Seek(2000);
    source->Play();
    SequenceSample marker = next();
    ASSERT_TRUE(marker);
    int32_t serial = -1;
    EXPECT_TRUE(marker->isFlush(&serial));
    EXPECT_TRUE(marker->flushClears());
    EXPECT_EQ(serial, 0);
    SequenceSample frame = next();
    ASSERT_TRUE(frame && frame->frame());
    EXPECT_EQ(frame->pts(), 2000);
    EXPECT_EQ(sequenceFirstPixel(frame->frame())[0], 60);

    // Beyond the last picture: the marker, then nothing until the next seek
    source->Seek(10000);
    for (;;) {
        SequenceSample sample = next();
        ASSERT_TRUE(sample);
        if (!sample->frame() && sample->isFlush() && sample->flushClears() && source->GetVideoQueue()->count() == 0)
            break;
    }
    EXPECT_EQ(sourcestest::waitSample(source->GetVideoQueue(), std::chrono::milliseconds(100)), nullptr);
    source->Seek(100);
    SequenceSample resumed;
    for (int i = 0; i < 5 && !(resumed && resumed->frame()); ++i)
        resumed = next();
    ASSERT_TRUE(resumed && resumed->frame());
    EXPECT_EQ(resumed->pts(), 100);
    EXPECT_EQ(sequenceFirstPixel(resumed->frame())[0], 3);
}

TEST_F(SequenceSourceTest, APalettePngFallsBackToTheGeneralDecoderForAllPngs)
{
    QImage palette = sourcestest::solidImage(8, 6, qRgb(0, 128, 255)).convertToFormat(QImage::Format_Indexed8);
    ASSERT_TRUE(palette.save(path("a1.png"), "PNG"));
    savePng("a2.png", qRgb(40, 50, 60));
    SequenceFrames *source = open();
    EXPECT_EQ(source->chosenKind(0), 0);
    source->Play();
    SequenceSample first = next();
    ASSERT_TRUE(first && first->frame());
    EXPECT_EQ(first->frame()->format, AV_PIX_FMT_BGR24);
    EXPECT_EQ(sequenceFirstPixel(first->frame()), (std::array<int, 3>{0, 128, 255}));
    SequenceSample second = next();
    ASSERT_TRUE(second && second->frame());
    EXPECT_EQ(second->frame()->format, AV_PIX_FMT_BGR24);
    EXPECT_EQ(sequenceFirstPixel(second->frame()), (std::array<int, 3>{40, 50, 60}));
}

TEST_F(SequenceSourceTest, AnUndecodablePictureEndsTheStreamWithAnError)
{
    savePng("c1.png", qRgb(9, 9, 9));
    // The header reads, the picture data is cut off
    const QByteArray whole = sequencePngBytes(sourcestest::solidImage(8, 6, qRgb(1, 2, 3)));
    const int data = whole.indexOf("IDAT");
    ASSERT_GT(data, 0);
    ASSERT_TRUE(sourcestest::writeFile(path("c2.png"), whole.left(data + 8)));
    SequenceFrames *source = open();
    source->Play();
    SequenceSample first = next();
    ASSERT_TRUE(first && first->frame());
    SequenceSample end = next();
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->isEndOfStream());
    EXPECT_EQ(end->userValue(), -22);
    EXPECT_TRUE(source->IsEndOfStream());
    EXPECT_TRUE(m_log.logged("sequence frame: image"));
    EXPECT_TRUE(m_log.logged("decode failed"));

    // A picture that cannot be opened during play ends the stream the same way
    ASSERT_TRUE(QFile::remove(path("c2.png")));
    ASSERT_TRUE(sourcestest::writeFile(path("c2.png"), whole));
    SequenceFrames *again = open();
    ASSERT_TRUE(sourcestest::writeFile(path("c2.png"), "gone"));
    again->Play();
    SequenceSample picture = next();
    ASSERT_TRUE(picture && picture->frame());
    SequenceSample stop = next();
    ASSERT_TRUE(stop);
    EXPECT_TRUE(stop->isEndOfStream());
    EXPECT_EQ(stop->userValue(), -22);
    EXPECT_TRUE(again->IsEndOfStream());
    EXPECT_TRUE(m_log.logged("sequence frame: Open"));
    first.reset();
    end.reset();
    source->Close();
    source->Release();
}

TEST_F(SequenceSourceTest, FoldersWithoutUsablePicturesFailTheOpen)
{
    SequenceFrames empty;
    empty.Init();
    EXPECT_FALSE(empty.Open(m_dir.path().toStdU16String(), 0));
    EXPECT_EQ(empty.GetPlayStatus(), PS_OPEN_FAILED);
    EXPECT_EQ(empty.GetVideoQueue(), nullptr);
    FILE_INFO info{};
    EXPECT_FALSE(empty.GetFileInfo(&info));

    ASSERT_TRUE(sourcestest::writeFile(path("broken.png"), "garbage bytes that are no picture"));
    SequenceFrames broken;
    broken.Init();
    EXPECT_FALSE(broken.Open(m_dir.path().toStdU16String(), 0));
    EXPECT_TRUE(m_log.logged("sequence frame: Try Decode"));

    SequenceFrames missing;
    missing.Init();
    EXPECT_FALSE(missing.Open(u"/nonexistent/folder", 0));
}

TEST_F(SequenceSourceTest, CloseWithoutPlayAndCloneOnTheSameFolder)
{
    savePng("z1.png", qRgb(1, 1, 1));
    savePng("z2.png", qRgb(2, 2, 2));
    SequenceFrames *source = open(25);
    CBaseInputSource *copy = source->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDuration(), 2 * 1000 / 30);
    copy->Play();
    SequenceSample sample(sourcestest::waitSample(copy->GetVideoQueue()));
    ASSERT_TRUE(sample && sample->frame());
    copy->Close();
    copy->Release();
    source->Close();
    EXPECT_FALSE(source->IsOpened());
    EXPECT_EQ(source->GetVideoQueue(), nullptr);
}

TEST_F(SequenceSourceTest, FileInfoOfAFolderCountsItsPictures)
{
    const QImage image = sourcestest::solidImage(5, 3, qRgb(7, 7, 7));
    const QByteArray bytes = sequencePngBytes(image);
    for (int i = 0; i < 250; ++i)
        ASSERT_TRUE(sourcestest::writeFile(path((QByteArray("s") + QByteArray::number(i) + ".png").constData()), bytes));
    FILE_INFO info{};
    ASSERT_EQ(CFileInfo::GetFileInfo(m_dir.path().toStdU16String().c_str(), &info), 1);
    EXPECT_EQ(info.duration, 250);
    EXPECT_EQ(info.videoCount, 1);
    EXPECT_EQ(info.audioCount, 0);
    EXPECT_EQ(info.video[0].width, 5);
    EXPECT_EQ(info.video[0].height, 3);
    EXPECT_FLOAT_EQ(info.video[0].frameRate, 1.0f);
}

// The input format FFmpeg opens for "IMG_SEQ:" names
class SequenceDemuxerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override { avformat_close_input(&m_input); }
    QString path(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }
    int open()
    {
        const std::string url = "IMG_SEQ:" + m_dir.path().toStdString();
        return avformat_open_input(&m_input, url.c_str(), ImageSequenceDemuxer::inputFormat(), nullptr);
    }
    // Time stamp and size of the next packet
    std::pair<int64_t, int> nextPacket()
    {
        AVPacket *packet = av_packet_alloc();
        const int result = av_read_frame(m_input, packet);
        std::pair<int64_t, int> out{result < 0 ? result : packet->pts, packet->size};
        av_packet_free(&packet);
        return out;
    }

    QTemporaryDir m_dir;
    sourcestest::LogCollector m_log;
    AVFormatContext *m_input = nullptr;
};

TEST_F(SequenceDemuxerTest, PacketsAreThePictureFilesStampedByIndexEndlessly)
{
    const QByteArray a = sequencePngBytes(sourcestest::solidImage(4, 4, qRgb(1, 1, 1)));
    const QByteArray b = sequencePngBytes(sourcestest::solidImage(6, 2, qRgb(2, 2, 2)));
    ASSERT_TRUE(sourcestest::writeFile(path("a.png"), a));
    ASSERT_TRUE(sourcestest::writeFile(path("b.png"), b));
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(m_input->nb_streams, 1u);
    EXPECT_EQ(m_input->streams[0]->codecpar->codec_id, AV_CODEC_ID_PNG);
    EXPECT_EQ(m_input->streams[0]->time_base.num, 1);
    EXPECT_EQ(m_input->streams[0]->time_base.den, 60);
    EXPECT_STREQ(m_input->iformat->name, "image sequence");
    const std::pair<int64_t, int> expected[] = {{0, a.size()}, {1, b.size()}, {0, a.size()}, {1, b.size()}};
    for (const auto &packet : expected)
        EXPECT_EQ(nextPacket(), packet);
}

TEST_F(SequenceDemuxerTest, SeeksWrapAroundTheFiles)
{
    const QByteArray bytes = sequencePngBytes(sourcestest::solidImage(2, 2, qRgb(3, 3, 3)));
    for (const char *name : {"s1.png", "s2.png", "s3.png"})
        ASSERT_TRUE(sourcestest::writeFile(path(name), bytes));
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(nextPacket().first, 0);
    EXPECT_GE(av_seek_frame(m_input, 0, 7, 0), 0);
    EXPECT_EQ(nextPacket().first, 1);
}

TEST_F(SequenceDemuxerTest, FileNamesAreMatchedByTheirEndingExactly)
{
    const QByteArray png = sequencePngBytes(sourcestest::solidImage(2, 2, qRgb(3, 3, 3)));
    ASSERT_TRUE(sourcestest::writeFile(path("xpng"), png));
    ASSERT_TRUE(sourcestest::writeFile(path("PHOTO.JPG"), "not taken"));
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(nextPacket(), std::make_pair(int64_t(0), png.size()));
    EXPECT_EQ(nextPacket(), std::make_pair(int64_t(0), png.size()));
}

TEST_F(SequenceDemuxerTest, MixedOrMissingPicturesFailTheOpen)
{
    EXPECT_EQ(open(), AVERROR_INVALIDDATA);
    EXPECT_TRUE(m_log.logged("image sequeue has no image"));
    ASSERT_TRUE(sourcestest::writeFile(path("a.png"), sequencePngBytes(sourcestest::solidImage(2, 2, qRgb(3, 3, 3)))));
    ASSERT_TRUE(sourcestest::solidImage(2, 2, qRgb(3, 3, 3)).save(path("b.jpg"), "JPEG"));
    EXPECT_EQ(open(), AVERROR_INVALIDDATA);
    EXPECT_TRUE(m_log.logged("image sequeue has multi media type"));
}

TEST_F(SequenceDemuxerTest, TheDecodedFileSourceOpensSequencesAndFolders)
{
    ASSERT_TRUE(sourcestest::solidImage(16, 8, qRgb(255, 0, 0)).save(path("k1.png"), "PNG"));
    ASSERT_TRUE(sourcestest::solidImage(16, 8, qRgb(0, 0, 255)).save(path("k2.png"), "PNG"));
    for (const std::u16string &name : {u"IMG_SEQ:" + m_dir.path().toStdU16String(), m_dir.path().toStdU16String()}) {
        FFPlayer player;
        ASSERT_TRUE(player.Open(name.c_str()));
        ASSERT_NE(player.GetVideoQueue(), nullptr);
        int32_t format = 0, w = 0, h = 0;
        float aspect = 0;
        player.GetVideoFormat(&format, &w, &h, &aspect);
        EXPECT_EQ(w, 16);
        EXPECT_EQ(h, 8);
        player.Play();
        SequenceSample sample(sourcestest::waitSample(player.GetVideoQueue()));
        ASSERT_TRUE(sample && sample->frame());
        EXPECT_EQ(sample->frame()->width, 16);
        player.Close();
    }
}

TEST_F(SequenceSourceTest, ALostDeviceEmptiesThePipelineAndTheResetBuildsItAgain)
{
    for (const char *name : {"d1.png", "d2.png", "d3.png", "d4.png"})
        savePng(name, qRgb(5, 5, 5));
    SequenceFrames *source = open(10);
    EXPECT_EQ(source->GetStatusText().substr(0, 9), u"ReadQueue");
    source->Play();
    SequenceSample first = next();
    ASSERT_TRUE(first && first->frame());
    source->OnDeviceLost();
    source->OnDeviceReset();
    // A seek marker follows, then pictures again. Before it may come the pictures already queued
    // and those the reader submitted before it saw the reset, with their loop markers: up to one
    // a worker, and there is a worker a core (on fifteen cores twelve samples were too few)
    bool marker = false;
    SequenceSample after;
    for (int i = 0; i < 200 && !(marker && after && after->frame()); ++i) {
        after = next();
        ASSERT_TRUE(after);
        if (!after->frame() && after->isFlush() && after->flushClears())
            marker = true;
    }
    EXPECT_TRUE(marker);
    ASSERT_TRUE(after && after->frame());
    EXPECT_EQ(after->pts() % 100, 0);
}

TEST(SequenceReadQueue, ResultsLeaveInSubmissionOrderWhateverOrderTheyFinish)
{
    ReadQueue queue;
    queue.start(3);
    EXPECT_EQ(queue.workerCount(), 3);
    // The first task finishes last
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(queue.submit([i]() -> CMediaSample * {
            std::this_thread::sleep_for(std::chrono::milliseconds(30 - 10 * i));
            CMediaSample *sample = new CMediaSample;
            sample->setPts(i);
            return sample;
        }),
                  0);
    }
    EXPECT_EQ(queue.pendingCount(), 3);
    for (int i = 0; i < 3; ++i) {
        CMediaSample *sample = nullptr;
        ASSERT_EQ(queue.takeNext(&sample), 0);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->pts(), i);
        delete sample;
    }
    // A task without a result, then a marker behind it
    ASSERT_EQ(queue.submit([]() -> CMediaSample * { return nullptr; }), 0);
    CMediaSample *marker = new CMediaSample;
    marker->setEndOfStream(true);
    queue.pushMarker(marker);
    CMediaSample *sample = nullptr;
    EXPECT_EQ(queue.takeNext(&sample), -22);
    EXPECT_EQ(sample, nullptr);
    EXPECT_EQ(queue.takeNext(&sample), 0);
    ASSERT_NE(sample, nullptr);
    EXPECT_TRUE(sample->isEndOfStream());
    delete sample;

    // Cleared results are gone; a stopped queue answers end of file to both sides
    ASSERT_EQ(queue.submit([]() -> CMediaSample * { return new CMediaSample; }), 0);
    queue.clear();
    EXPECT_EQ(queue.pendingCount(), 0);
    std::thread taker([&queue] {
        CMediaSample *late = nullptr;
        EXPECT_EQ(queue.takeNext(&late), AVERROR_EOF);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue.stop();
    taker.join();
    EXPECT_EQ(queue.submit([]() -> CMediaSample * { return new CMediaSample; }), AVERROR_EOF);
}
