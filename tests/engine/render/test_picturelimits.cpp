// The largest picture the engine decodes (16384 x 16384, 1 GiB), the picture formats FFmpeg may
// choose for a picture file, and the same limits for picture sequences, on real files.
#include "sourcestestsupport.h"

#include "engine/render/cpicturefile.h"
#include "engine/render/iimagedecoder.h"
#include "engine/render/imagedecoderfactory.h"
#include "engine/render/imagesequencedemuxer.h"
#include "engine/render/picturelimits.h"
#include "engine/render/sequenceframes.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

#include <memory>
#include <vector>

namespace {
QByteArray limitsEncoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

quint32 limitsCrc(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void limitsPut32(QByteArray &bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(value >> (24 - 8 * i));
}

// A small PNG whose header declares width x height (its checksum mended).
QByteArray limitsPngDeclaring(quint32 width, quint32 height)
{
    QByteArray png = limitsEncoded(sourcestest::solidImage(2, 2, qRgb(9, 9, 9)), "PNG");
    limitsPut32(png, 16, width);
    limitsPut32(png, 20, height);
    limitsPut32(png, 29, limitsCrc(png.mid(12, 17)));
    return png;
}

// A small JPEG whose frame header declares width x height.
QByteArray limitsJpegDeclaring(quint16 width, quint16 height)
{
    QByteArray jpeg = limitsEncoded(sourcestest::solidImage(8, 8, qRgb(9, 9, 9)), "JPEG");
    const int sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width);
    return jpeg;
}

// Opens, buffers and decodes the file with a decoder of the kind; true when a frame came out.
bool limitsDecodes(int kind, const std::string &path, int32_t *width = nullptr)
{
    std::shared_ptr<IImageDecoder> decoder = createDecoder(kind);
    int32_t w = 0;
    int32_t h = 0;
    AVFrame *frame = nullptr;
    const bool decoded = decoder && decoder->Open(path.c_str()) && decoder->GetSize(&w, &h) && decoder->Buffer() &&
                         decoder->Decode(&frame) && frame;
    if (width)
        *width = w;
    av_frame_free(&frame);
    if (decoder)
        decoder->Close();
    return decoded;
}
} // namespace

class PictureLimitsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    std::string path(const char *name) const { return (m_dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
    QString qpath(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }
    // A picture made by the ffmpeg program (scaled: its colour source stops at 16384 columns).
    void ffmpegPicture(const char *name, const char *size)
    {
        ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                                     QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("color=c=red:s=64x2"),
                                     QStringLiteral("-vf"), QStringLiteral("scale=%1").arg(QLatin1String(size)),
                                     QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-pix_fmt"),
                                     QStringLiteral("rgb24"), qpath(name)}),
                  0);
    }

    QTemporaryDir m_dir;
    sourcestest::LogCollector m_log;
};

TEST(PictureLimits, HeadersDeclaringLargerPicturesAreRecognised)
{
    QByteArray appSegment = limitsEncoded(sourcestest::solidImage(8, 8, qRgb(1, 2, 3)), "JPEG");
    // An application segment whose bytes look like a huge frame header is not one
    appSegment.insert(2, QByteArray("\xFF\xE5\x00\x0B\xFF\xC0\x00\x08\x08\xFF\xFF\xFF\xFF", 13).left(13));
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool tooLarge;
    } cases[] = {
        {"small PNG", limitsPngDeclaring(2, 2), false},
        {"PNG one pixel too wide", limitsPngDeclaring(16385, 1), true},
        {"PNG one pixel too high", limitsPngDeclaring(1, 16385), true},
        {"PNG at the limit", limitsPngDeclaring(16384, 16384), false},
        {"PNG of two billion by two", limitsPngDeclaring(0x7FFFFFFF, 2), true},
        {"small JPEG", limitsJpegDeclaring(8, 8), false},
        {"JPEG too wide", limitsJpegDeclaring(16385, 8), true},
        {"JPEG at the limit", limitsJpegDeclaring(16384, 16384), false},
        {"JPEG with a look-alike inside a segment", appSegment, false},
        {"GIF", QByteArray("GIF89a") + QByteArray(64, '\xFF'), false},
        {"empty", QByteArray(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PictureLimits::headerTooLarge(reinterpret_cast<const uint8_t *>(c.bytes.constData()),
                                                size_t(c.bytes.size())),
                  c.tooLarge);
    }
}

TEST_F(PictureLimitsTest, EveryDecoderRefusesPicturesBeyondTheLimitsAndTakesThoseAtIt)
{
    ASSERT_TRUE(sourcestest::solidImage(16385, 2, qRgb(200, 0, 0)).save(qpath("wide.png"), "PNG"));
    ASSERT_TRUE(sourcestest::solidImage(16384, 2, qRgb(200, 0, 0)).save(qpath("edge.png"), "PNG"));
    ASSERT_TRUE(sourcestest::solidImage(16385, 8, qRgb(200, 0, 0)).save(qpath("wide.jpg"), "JPEG"));
    ASSERT_TRUE(sourcestest::solidImage(16384, 8, qRgb(200, 0, 0)).save(qpath("edge.jpg"), "JPEG"));
    ffmpegPicture("wide.tif", "16385:2");
    ffmpegPicture("edge.tif", "16384:2");
    ASSERT_TRUE(sourcestest::writeFile(qpath("huge.png"), limitsPngDeclaring(40000, 40000)));
    ASSERT_TRUE(sourcestest::writeFile(qpath("huge.jpg"), limitsJpegDeclaring(60000, 60000)));

    // Decoder kinds: 0 general, 1 surface, 2 libpng, 3 TurboJPEG
    const struct
    {
        const char *file;
        std::vector<int> kinds;
        bool decodes;
    } cases[] = {
        {"wide.png", {0, 1, 2}, false}, {"huge.png", {0, 1, 2}, false}, {"edge.png", {0, 1, 2}, true},
        {"wide.jpg", {0, 1, 3}, false}, {"huge.jpg", {0, 1, 3}, false}, {"edge.jpg", {0, 1, 3}, true},
        {"wide.tif", {0, 1}, false},    {"edge.tif", {0, 1}, true},
    };
    for (const auto &c : cases) {
        for (int kind : c.kinds) {
            SCOPED_TRACE(std::string(c.file) + " with decoder kind " + std::to_string(kind));
            int32_t width = 0;
            EXPECT_EQ(limitsDecodes(kind, path(c.file), &width), c.decodes);
            if (c.decodes)
                EXPECT_EQ(width, 16384);
        }
        CPictureFile::Picture picture;
        EXPECT_EQ(CPictureFile::decodeFile(path(c.file), &picture), c.decodes) << c.file;
    }
}

TEST_F(PictureLimitsTest, PictureFilesAreReadByPictureFormatsOnly)
{
    ASSERT_TRUE(sourcestest::solidImage(4, 4, qRgb(255, 0, 0)).save(qpath("real.png"), "PNG"));
    // A concatenation list that names another file, and a video, both under a picture's name
    ASSERT_TRUE(sourcestest::writeFile(qpath("list.png"), "ffconcat version 1.0\nfile real.png\n"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                 QStringLiteral("-i"), QStringLiteral("testsrc=size=32x24:rate=5"), QStringLiteral("-t"),
                                 QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("mp4"), qpath("clip.jpg")}),
              0);
    CPictureFile::Picture picture;
    EXPECT_TRUE(CPictureFile::decodeFile(path("real.png"), &picture));
    for (const char *name : {"list.png", "clip.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(CPictureFile::decodeFile(path(name), &picture));
        QFile file(qpath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(CPictureFile::decodeMemory(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                                size_t(bytes.size()), &picture));
        EXPECT_FALSE(limitsDecodes(0, path(name)));
    }
}

TEST_F(PictureLimitsTest, SequencesRefuseFramesBeyondTheLimits)
{
    ASSERT_TRUE(sourcestest::solidImage(16385, 1, qRgb(200, 0, 0)).save(qpath("a1.png"), "PNG"));
    auto *source = new SequenceFrames;
    source->Init();
    EXPECT_FALSE(source->Open(m_dir.path().toStdU16String(), 0));
    source->Close();
    source->Release();

    // The "IMG_SEQ:" input hands no frame on that the decoder would allocate beyond the limits
    ASSERT_TRUE(QFile::remove(qpath("a1.png")));
    ASSERT_TRUE(sourcestest::writeFile(qpath("a1.png"), limitsEncoded(sourcestest::solidImage(4, 4, qRgb(1, 1, 1)), "PNG")));
    ASSERT_TRUE(sourcestest::writeFile(qpath("a2.png"), limitsPngDeclaring(30000, 30000)));
    AVFormatContext *input = nullptr;
    const std::string url = "IMG_SEQ:" + m_dir.path().toStdString();
    ASSERT_EQ(avformat_open_input(&input, url.c_str(), ImageSequenceDemuxer::inputFormat(), nullptr), 0);
    AVPacket *packet = av_packet_alloc();
    EXPECT_EQ(av_read_frame(input, packet), 0);
    av_packet_unref(packet);
    EXPECT_EQ(av_read_frame(input, packet), AVERROR_INVALIDDATA);
    av_packet_free(&packet);
    avformat_close_input(&input);
    EXPECT_TRUE(m_log.logged("larger than a picture may be"));
}
