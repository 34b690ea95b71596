// Pictures decoded from files that the ffmpeg program made come out of the renderer as the
// ffmpeg program itself converts them: every YUV layout, depth, matrix and range, with and
// without alpha, on the CPU conversion and on the shader pass.
#include "renderfixture.h"

#include "engine/playback/framegeometry.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>
#include <string>

namespace {
QString colourMediaDir()
{
    static const QString dir = [] {
        const QString path = QDir::tempPath() + QStringLiteral("/zv-colour-media-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(path);
        return path;
    }();
    return dir;
}

bool runColourFfmpeg(const QStringList &arguments)
{
    QProcess process;
    process.setProgram(QStringLiteral("/usr/bin/ffmpeg"));
    process.setArguments(QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                     QStringLiteral("-nostdin"), QStringLiteral("-y")} +
                         arguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The ffmpeg program run on the arguments, whose last is the output file. Each output is made
// once for every run of the build: the build's store keeps it under the arguments, the inputs'
// contents and the program's identity, renamed into the store whole so that a run beside it
// never takes half a file.
bool colourFfmpeg(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return false;
    const QString output = arguments.last();
    QCryptographicHash key(QCryptographicHash::Sha1);
    const QFileInfo program(QStringLiteral("/usr/bin/ffmpeg"));
    key.addData(QString::number(program.size()).toUtf8() + program.lastModified().toString(Qt::ISODateWithMs).toUtf8());
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        QFile input(argument);
        if (QFileInfo(argument).isFile() && input.open(QIODevice::ReadOnly))
            key.addData("\nfile:" + QCryptographicHash::hash(input.readAll(), QCryptographicHash::Sha1).toHex());
        else
            key.addData("\n" + argument.toUtf8());
    }
    const QString suffix = QFileInfo(output).completeSuffix();
    const QString store = QStringLiteral(ZV_COLOUR_CLIPS);
    const QString stored = store + QLatin1Char('/') + QString::fromLatin1(key.result().toHex()) + QLatin1Char('.') + suffix;
    if (!QFileInfo::exists(stored)) {
        if (!runColourFfmpeg(arguments))
            return false;
        QDir().mkpath(store);
        const QString part = QStringLiteral("%1.%2.part").arg(stored).arg(QCoreApplication::applicationPid());
        // Another run may have stored it meanwhile: the same file
        if (QFile::copy(output, part) && !QFile::rename(part, stored))
            QFile::remove(part);
        return true;
    }
    QFile::remove(output);
    return QFile::copy(stored, output);
}

// Four quadrants of distinct colours (top left 224,16,16), w x h, as gbrp
QString colourQuadrants(int w, int h)
{
    const QString hx = QString::number(w / 2);
    const QString hy = QString::number(h / 2);
    auto q = [&](int a, int b, int c, int d) {
        return QStringLiteral("'if(lt(X,%1),if(lt(Y,%2),%3,%4),if(lt(Y,%2),%5,%6))'")
            .arg(hx, hy)
            .arg(a)
            .arg(b)
            .arg(c)
            .arg(d);
    };
    return QStringLiteral("nullsrc=s=%1x%2:d=0.04,format=gbrp,geq=r=%3:g=%4:b=%5")
        .arg(w)
        .arg(h)
        .arg(q(224, 30, 40, 250), q(16, 200, 90, 250), q(16, 60, 220, 10));
}

// The first picture of the file as the ffmpeg program converts it into rgb24 or rgba (decoded
// by the named decoder when one is given)
std::vector<uint8_t> ffmpegPicture(const QString &file, const char *format, const char *decoder = nullptr)
{
    const QString out = file + QStringLiteral(".%1.raw").arg(QString::fromLatin1(format));
    QStringList args;
    if (decoder)
        args << QStringLiteral("-c:v") << QString::fromLatin1(decoder);
    // ffmpeg's exact conversion: its default rounding is up to 3 off for 10-bit pictures
    args << QStringLiteral("-i") << file << QStringLiteral("-sws_flags") << QStringLiteral("accurate_rnd+full_chroma_int")
         << QStringLiteral("-frames:v") << QStringLiteral("1") << QStringLiteral("-f")
         << QStringLiteral("rawvideo") << QStringLiteral("-pix_fmt") << QString::fromLatin1(format) << out;
    if (!colourFfmpeg(args))
        return {};
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The first picture of the file decoded as the engine decodes it (its decoder, turned by the
// display matrix)
AVFrame *decodeFirst(const QString &file)
{
    AVFormatContext *input = nullptr;
    const QByteArray path = file.toUtf8();
    if (avformat_open_input(&input, path.constData(), nullptr, nullptr) < 0)
        return nullptr;
    AVFrame *frame = nullptr;
    const int index = avformat_find_stream_info(input, nullptr) >= 0
                          ? av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                          : -1;
    AVCodecContext *context = nullptr;
    if (index >= 0) {
        AVStream *stream = input->streams[index];
        const AVCodec *codec = videoDecoderFor(stream);
        context = avcodec_alloc_context3(codec);
        if (codec && context && avcodec_parameters_to_context(context, stream->codecpar) >= 0 &&
            avcodec_open2(context, codec, nullptr) >= 0) {
            AVPacket *packet = av_packet_alloc();
            AVFrame *decoded = av_frame_alloc();
            bool got = false;
            while (!got && av_read_frame(input, packet) >= 0) {
                if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0)
                    got = avcodec_receive_frame(context, decoded) >= 0;
                av_packet_unref(packet);
            }
            if (!got && avcodec_send_packet(context, nullptr) >= 0)
                got = avcodec_receive_frame(context, decoded) >= 0;
            if (got) {
                frame = decoded;
                decoded = nullptr;
                if (AVFrame *turned = orientedFrame(frame, streamOrientation(stream))) {
                    av_frame_free(&frame);
                    frame = turned;
                }
            }
            av_frame_free(&decoded);
            av_packet_free(&packet);
        }
    }
    avcodec_free_context(&context);
    avformat_close_input(&input);
    return frame;
}

// The 10-bit 4:2:0 frame repacked as P010 (samples in the high bits, U and V interleaved)
AVFrame *asP010(const AVFrame *source)
{
    AVFrame *p = makeFrame(AV_PIX_FMT_P010LE, source->width, source->height);
    av_frame_copy_props(p, source);
    for (int y = 0; y < source->height; ++y) {
        const uint16_t *from = reinterpret_cast<const uint16_t *>(source->data[0] + y * source->linesize[0]);
        uint16_t *to = reinterpret_cast<uint16_t *>(p->data[0] + y * p->linesize[0]);
        for (int x = 0; x < source->width; ++x)
            to[x] = static_cast<uint16_t>(from[x] << 6);
    }
    for (int y = 0; y < (source->height + 1) / 2; ++y) {
        const uint16_t *u = reinterpret_cast<const uint16_t *>(source->data[1] + y * source->linesize[1]);
        const uint16_t *v = reinterpret_cast<const uint16_t *>(source->data[2] + y * source->linesize[2]);
        uint16_t *to = reinterpret_cast<uint16_t *>(p->data[1] + y * p->linesize[1]);
        for (int x = 0; x < (source->width + 1) / 2; ++x) {
            to[2 * x] = static_cast<uint16_t>(u[x] << 6);
            to[2 * x + 1] = static_cast<uint16_t>(v[x] << 6);
        }
    }
    return p;
}

// Largest channel difference of the picture against ffmpeg's bytes (3 or 4 per pixel), over the
// pixels at least margin away from the quadrant borders and the picture's edges (where ffmpeg's
// bicubic chroma filter rings)
int worstDifference(const std::vector<uint32_t> &pixels, const std::vector<uint8_t> &reference, int w, int h,
                    int channels, int margin, std::string *where)
{
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (std::abs(2 * x + 1 - w) < 2 * margin || std::abs(2 * y + 1 - h) < 2 * margin || x < margin ||
                y < margin || x >= w - margin || y >= h - margin)
                continue;
            const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
            const uint8_t *r = reference.data() + (static_cast<size_t>(y) * w + x) * channels;
            const int got[4] = {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                static_cast<int>(p & 0xFF), static_cast<int>(p >> 24)};
            for (int c = 0; c < channels; ++c) {
                const int d = std::abs(got[c] - r[c]);
                if (d > worst) {
                    worst = d;
                    *where = "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " + std::to_string(c) +
                             ": " + std::to_string(got[c]) + " against " + std::to_string(r[c]);
                }
            }
        }
    return worst;
}
} // namespace

class ColourTest : public RenderTest
{
protected:
    void TearDown() override
    {
        render()->setCpuColourConversion(-1);
        RenderTest::TearDown();
    }
    // The frame uploaded into a texture of its size on the path (0 shader, 1 CPU), read back
    std::vector<uint32_t> uploaded(AVFrame *frame, int32_t mode, int32_t *kind = nullptr)
    {
        render()->setCpuColourConversion(mode);
        int64_t id = 0;
        EXPECT_TRUE(render()->CreateTexture(static_cast<uint32_t>(frame->width), static_cast<uint32_t>(frame->height), 0,
                                            0, &id));
        track(id);
        EXPECT_EQ(render()->UploadFrame(frame, 0, RenderTiming{0, 40, 0}, id), 0);
        if (kind)
            *kind = render()->GetTextureKind(id);
        return readPixels(id);
    }
};

// Formats x matrices x ranges against ffmpeg's own conversion, within 2 of 255 per channel
TEST_F(ColourTest, EveryLayoutMatrixAndRangeMatchesFfmpeg)
{
    struct Layout
    {
        const char *name;
        const char *encodeFormat;
        bool p010;
    };
    const Layout layouts[] = {
        {"yuv420p", "yuv420p", false},         {"yuv422p", "yuv422p", false},         {"yuv444p", "yuv444p", false},
        {"yuv420p10le", "yuv420p10le", false}, {"yuv422p10le", "yuv422p10le", false}, {"yuv444p10le", "yuv444p10le", false},
        {"nv12", "nv12", false},               {"p010", "yuv420p10le", true},
    };
    struct Matrix
    {
        const char *scale;
        const char *tag;
    };
    const Matrix matrices[] = {{"bt601", "smpte170m"}, {"bt709", "bt709"}, {"bt2020", "bt2020nc"}};
    const char *ranges[] = {"tv", "pc"};
    const int w = 128;
    const int h = 96;
    for (const Layout &layout : layouts)
        for (const Matrix &matrix : matrices)
            for (const char *range : ranges) {
                const QString name = QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(layout.encodeFormat),
                                                                     QString::fromLatin1(matrix.tag), QString::fromLatin1(range));
                SCOPED_TRACE(std::string(layout.name) + " " + matrix.tag + " " + range);
                const QString file = colourMediaDir() + QLatin1Char('/') + name + QStringLiteral(".mkv");
                const bool nv12 = std::strcmp(layout.encodeFormat, "nv12") == 0;
                ASSERT_TRUE(QFileInfo::exists(file) ||
                            colourFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                          colourQuadrants(w, h) +
                                              QStringLiteral(",scale=out_color_matrix=%1:out_range=%2,format=%3")
                                                  .arg(QString::fromLatin1(matrix.scale), QString::fromLatin1(range),
                                                       QString::fromLatin1(layout.encodeFormat)),
                                          QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-c:v"),
                                          nv12 ? QStringLiteral("rawvideo") : QStringLiteral("ffv1"),
                                          QStringLiteral("-colorspace"), QString::fromLatin1(matrix.tag),
                                          QStringLiteral("-color_range"), QString::fromLatin1(range), file}));
                const std::vector<uint8_t> reference = ffmpegPicture(file, "rgb24");
                ASSERT_EQ(reference.size(), static_cast<size_t>(w * h * 3));
                AVFrame *frame = decodeFirst(file);
                ASSERT_NE(frame, nullptr);
                if (layout.p010) {
                    AVFrame *packed = asP010(frame);
                    av_frame_free(&frame);
                    frame = packed;
                }
                ASSERT_STREQ(av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame->format)),
                             layout.p010 ? "p010le" : layout.name);
                for (int32_t mode : {0, 1}) {
                    SCOPED_TRACE(mode ? "on the CPU" : "by the shader");
                    AVFrame *copy = av_frame_clone(frame);
                    int32_t kind = 0;
                    const std::vector<uint32_t> pixels = uploaded(copy, mode, &kind);
                    av_frame_free(&copy);
                    EXPECT_EQ(kind, 1);
                    ASSERT_EQ(pixels.size(), static_cast<size_t>(w * h));
                    std::string where;
                    // Chroma is interpolated differently near the borders of subsampled quadrants
                    EXPECT_LE(worstDifference(pixels, reference, w, h, 3, 12, &where), 2) << where;
                }
                av_frame_free(&frame);
            }
}

// An untagged picture takes BT.601 up to 576 lines and BT.709 above, limited range; H.264 High
// 4:4:4 red stays red
TEST_F(ColourTest, UntaggedPicturesDefaultBySizeAndHigh444RedStaysRed)
{
    struct Case
    {
        int w, h;
        const char *matrix;
        const char *codec;
        const char *format;
    };
    const Case cases[] = {
        {128, 96, "bt601", "libx264", "yuv444p"},
        {128, 96, "bt601", "ffv1", "yuv420p"},
        {1280, 720, "bt709", "ffv1", "yuv422p"},
        {1280, 720, "bt709", "libx264", "yuv444p"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.codec) + " " + c.format + " " + std::to_string(c.h));
        const QString file = colourMediaDir() + QStringLiteral("/untagged-%1-%2-%3.mkv")
                                                    .arg(QString::fromLatin1(c.codec), QString::fromLatin1(c.format))
                                                    .arg(c.h);
        QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         colourQuadrants(c.w, c.h) + QStringLiteral(",scale=out_color_matrix=%1:out_range=tv,format=%2")
                                                         .arg(QString::fromLatin1(c.matrix), QString::fromLatin1(c.format)),
                         QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-c:v"), QString::fromLatin1(c.codec)};
        if (std::strcmp(c.codec, "libx264") == 0)
            args << QStringLiteral("-qp") << QStringLiteral("0");
        ASSERT_TRUE(colourFfmpeg(args << file));
        AVFrame *frame = decodeFirst(file);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->colorspace, AVCOL_SPC_UNSPECIFIED) << "the file carries no matrix";
        // ffmpeg's reference with the matrix named, as it assumes BT.601 for every size
        const QString out = file + QStringLiteral(".rgb");
        ASSERT_TRUE(colourFfmpeg({QStringLiteral("-i"), file, QStringLiteral("-sws_flags"),
                                  QStringLiteral("accurate_rnd+full_chroma_int"), QStringLiteral("-frames:v"), QStringLiteral("1"),
                                  QStringLiteral("-vf"),
                                  QStringLiteral("scale=in_color_matrix=%1:in_range=tv").arg(QString::fromLatin1(c.matrix)),
                                  QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"),
                                  QStringLiteral("rgb24"), out}));
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const std::vector<uint8_t> reference(bytes.begin(), bytes.end());
        ASSERT_EQ(reference.size(), static_cast<size_t>(c.w * c.h * 3));
        for (int32_t mode : {0, 1}) {
            SCOPED_TRACE(mode ? "on the CPU" : "by the shader");
            AVFrame *copy = av_frame_clone(frame);
            const std::vector<uint32_t> pixels = uploaded(copy, mode);
            av_frame_free(&copy);
            std::string where;
            EXPECT_LE(worstDifference(pixels, reference, c.w, c.h, 3, 12, &where), 2) << where;
            EXPECT_COLOR(pixels[static_cast<size_t>(c.w) * 20 + 20], argb(255, 224, 16, 16));
        }
        av_frame_free(&frame);
    }
}

// Video with alpha keeps it from the decoder into the texture (no 4:2:0 on the way), on both
// paths, and the layer below shows through where the picture is transparent
TEST_F(ColourTest, AlphaPlanesReachTheTextureAndTheLayerBelowShowsThrough)
{
    struct Case
    {
        const char *name;
        const char *file;
        QStringList encode;
        const char *decodedFormat;
        const char *referenceDecoder;
        int tolerance;
    };
    const Case cases[] = {
        {"VP9 with alpha", "alpha-vp9.webm",
         {QStringLiteral("-c:v"), QStringLiteral("libvpx-vp9"), QStringLiteral("-pix_fmt"), QStringLiteral("yuva420p"),
          QStringLiteral("-lossless"), QStringLiteral("1")},
         "yuva420p", "libvpx-vp9", 3},
        {"ProRes 4444", "alpha-prores.mov",
         {QStringLiteral("-c:v"), QStringLiteral("prores_ks"), QStringLiteral("-profile:v"), QStringLiteral("4444"),
          QStringLiteral("-pix_fmt"), QStringLiteral("yuva444p10le")},
         "yuva444p12le", nullptr, 2},
        {"QuickTime Animation", "alpha-qtrle.mov",
         {QStringLiteral("-c:v"), QStringLiteral("qtrle"), QStringLiteral("-pix_fmt"), QStringLiteral("argb")}, "argb",
         nullptr, 2},
        {"PNG in MOV", "alpha-png.mov",
         {QStringLiteral("-c:v"), QStringLiteral("png"), QStringLiteral("-pix_fmt"), QStringLiteral("rgba64be")},
         "rgba64be", nullptr, 2},
    };
    const int w = 64;
    const int h = 48;
    // Quadrants: opaque, half transparent, transparent, opaque
    const QString source = colourQuadrants(w, h).replace(QStringLiteral("format=gbrp"), QStringLiteral("format=gbrap")) +
                           QStringLiteral(":a='if(lt(X,32),if(lt(Y,24),255,128),if(lt(Y,24),0,255))'");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = colourMediaDir() + QLatin1Char('/') + QString::fromLatin1(c.file);
        QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source,
                         QStringLiteral("-frames:v"), QStringLiteral("1")};
        ASSERT_TRUE(QFileInfo::exists(file) || colourFfmpeg(args + c.encode + QStringList{file}));
        const std::vector<uint8_t> reference = ffmpegPicture(file, "rgba", c.referenceDecoder);
        ASSERT_EQ(reference.size(), static_cast<size_t>(w * h * 4));
        AVFrame *frame = decodeFirst(file);
        ASSERT_NE(frame, nullptr);
        EXPECT_STREQ(av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame->format)), c.decodedFormat);
        for (int32_t mode : {0, 1}) {
            SCOPED_TRACE(mode ? "on the CPU" : "by the shader");
            AVFrame *copy = av_frame_clone(frame);
            render()->setCpuColourConversion(mode);
            int64_t id = 0;
            ASSERT_TRUE(render()->CreateTexture(w, h, 0, 0, &id));
            track(id);
            ASSERT_EQ(render()->UploadFrame(copy, 0, RenderTiming{0, 40, 0}, id), 0);
            av_frame_free(&copy);
            const std::vector<uint32_t> pixels = readPixels(id);
            std::string where;
            // Alpha exactly where it is 0 or 255; the colours of transparent pixels do not matter
            std::vector<uint8_t> visible = reference;
            std::vector<uint32_t> shown = pixels;
            for (size_t i = 0; i < shown.size(); ++i)
                if (reference[i * 4 + 3] == 0) {
                    shown[i] &= 0xFF000000u;
                    visible[i * 4] = visible[i * 4 + 1] = visible[i * 4 + 2] = 0;
                }
            EXPECT_LE(worstDifference(shown, visible, w, h, 4, 4, &where), c.tolerance) << where;
            // Over a blue layer: the opaque quadrant covers it, the transparent one shows it, the
            // half transparent one mixes
            const int64_t target = makeTarget(w, h, argb(255, 0, 0, 255));
            ItemDrawParams look;
            ASSERT_TRUE(drawWhole(id, target, "main", "auto", &look));
            EXPECT_COLOR_TOL(pixelAt(target, 8, 8), argb(255, 224, 16, 16), 3);
            EXPECT_COLOR_TOL(pixelAt(target, 40, 8), argb(255, 0, 0, 255), 3);
            const uint32_t mixed = pixelAt(target, 8, 40);
            EXPECT_NEAR(static_cast<int>(mixed & 0xFF), (60 * 128 + 255 * 127) / 255, 6) << std::hex << mixed;
            EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 30 * 128 / 255, 6) << std::hex << mixed;
        }
        av_frame_free(&frame);
    }
}

// The display matrix turns the picture as the ffmpeg program turns it, for every layout a
// decoder gives (4:2:2 and packed ones go through 4:4:4 of their depth), on both paths
TEST_F(ColourTest, DisplayMatrixTurnsEveryLayoutAsFfmpegDoes)
{
    const int w = 128;
    const int h = 96;
    struct Layout
    {
        const char *format;
        const char *codec;
        const char *decoded;
    };
    const Layout layouts[] = {
        {"yuv420p", "ffv1", "yuv420p"},         {"yuv422p", "ffv1", "yuv422p"},
        {"yuv444p", "ffv1", "yuv444p"},         {"yuv420p10le", "ffv1", "yuv420p10le"},
        {"yuv422p10le", "ffv1", "yuv422p10le"}, {"yuva420p", "ffv1", "yuva420p"},
        {"yuv411p", "ffv1", "yuv411p"},         {"yuyv422", "rawvideo", "yuyv422"},
        {"uyvy422", "rawvideo", "uyvy422"},     {"yuvj422p", "mjpeg", "yuvj422p"},
        {"pal8", "png", "pal8"},
    };
    // The 2 x 2 part of the track's matrix (16.16): a b / c d
    struct Case
    {
        const char *name;
        int a, b, c, d;
        bool swapped;
    };
    const Case cases[] = {
        {"quarter turn", 0, 1, -1, 0, true},   {"half turn", -1, 0, 0, -1, false},
        {"three quarters", 0, -1, 1, 0, true}, {"mirrored", -1, 0, 0, 1, false},
        {"transposed", 0, 1, 1, 0, true},      {"upside down", 1, 0, 0, -1, false},
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.format);
        const QString plain = colourMediaDir() + QStringLiteral("/turn-%1.mov").arg(QString::fromLatin1(layout.format));
        QStringList encode{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           colourQuadrants(w, h) + QStringLiteral(",format=%1").arg(QString::fromLatin1(layout.format)),
                           QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-c:v"),
                           QString::fromLatin1(layout.codec)};
        if (std::strcmp(layout.codec, "mjpeg") == 0)
            encode << QStringLiteral("-q:v") << QStringLiteral("1");
        ASSERT_TRUE(QFileInfo::exists(plain) || colourFfmpeg(encode << plain));
        QFile plainFile(plain);
        ASSERT_TRUE(plainFile.open(QIODevice::ReadOnly));
        const QByteArray plainBytes = plainFile.readAll();
        const int tkhd = plainBytes.indexOf("tkhd");
        ASSERT_GT(tkhd, 4);
        AVFrame *unturned = decodeFirst(plain);
        ASSERT_NE(unturned, nullptr);
        EXPECT_STREQ(av_get_pix_fmt_name(static_cast<AVPixelFormat>(unturned->format)), layout.decoded);
        av_frame_free(&unturned);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            const QString file = colourMediaDir() + QStringLiteral("/turn-%1-%2.mov")
                                                        .arg(QString::fromLatin1(layout.format),
                                                             QString::fromLatin1(c.name).replace(' ', '-'));
            QByteArray bytes = plainBytes;
            // The matrix follows 44 bytes of the track header after its type
            const int at = tkhd + 44;
            const int values[4][2] = {{0, c.a}, {1, c.b}, {3, c.c}, {4, c.d}};
            for (const auto &v : values) {
                const uint32_t fixed = static_cast<uint32_t>(v[1] * 65536);
                for (int k = 0; k < 4; ++k)
                    bytes[at + v[0] * 4 + k] = static_cast<char>((fixed >> (24 - 8 * k)) & 0xFF);
            }
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(out.write(bytes), bytes.size());
            out.close();
            const int tw = c.swapped ? h : w;
            const int th = c.swapped ? w : h;
            const std::vector<uint8_t> reference = ffmpegPicture(file, "rgb24");
            ASSERT_EQ(reference.size(), static_cast<size_t>(tw * th * 3));
            AVFrame *frame = decodeFirst(file);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->width, tw);
            EXPECT_EQ(frame->height, th);
            for (int32_t mode : {0, 1}) {
                SCOPED_TRACE(mode ? "on the CPU" : "by the shader");
                AVFrame *copy = av_frame_clone(frame);
                const std::vector<uint32_t> pixels = uploaded(copy, mode);
                av_frame_free(&copy);
                ASSERT_EQ(pixels.size(), static_cast<size_t>(tw * th));
                std::string where;
                EXPECT_LE(worstDifference(pixels, reference, tw, th, 3, 12, &where), 2) << where;
            }
            av_frame_free(&frame);
        }
    }
}
