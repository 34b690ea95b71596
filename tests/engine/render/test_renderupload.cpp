#include "renderfixture.h"

#include "engine/core/cengineflags.h"
#include "engine/render/textureentry.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
int clampByte(double v)
{
    return static_cast<int>(std::lround(std::min(255.0, std::max(0.0, v * 255.0))));
}

// The exact conversion of ITU-R BT.601 / BT.709, limited or full range.
uint32_t referenceYuv(int y, int u, int v, bool bt709, bool full)
{
    const double kr = bt709 ? 0.2126 : 0.299;
    const double kb = bt709 ? 0.0722 : 0.114;
    const double kg = 1.0 - kr - kb;
    double yy, cb, cr;
    if (full) {
        yy = y / 255.0;
        cb = (u - 128) / 255.0;
        cr = (v - 128) / 255.0;
    } else {
        yy = (y - 16) / 219.0;
        cb = (u - 128) / 224.0;
        cr = (v - 128) / 224.0;
    }
    return argb(255, clampByte(yy + 2 * (1 - kr) * cr), clampByte(yy - 2 * kb * (1 - kb) / kg * cb - 2 * kr * (1 - kr) / kg * cr),
                clampByte(yy + 2 * (1 - kb) * cb));
}

AVFrame *planarFrame(int format, int w, int h, int y, int u, int v)
{
    AVFrame *frame = makeFrame(format, w, h);
    const bool chroma422 = format == AV_PIX_FMT_YUV422P || format == AV_PIX_FMT_YUVJ422P;
    const bool chroma444 = format == AV_PIX_FMT_YUV444P || format == AV_PIX_FMT_YUVJ444P;
    const int cw = chroma444 ? w : (w + 1) / 2;
    const int ch = (chroma444 || chroma422) ? h : (h + 1) / 2;
    for (int row = 0; row < h; ++row)
        std::memset(frame->data[0] + row * frame->linesize[0], y, static_cast<size_t>(w));
    for (int row = 0; row < ch; ++row) {
        std::memset(frame->data[1] + row * frame->linesize[1], u, static_cast<size_t>(cw));
        std::memset(frame->data[2] + row * frame->linesize[2], v, static_cast<size_t>(cw));
    }
    return frame;
}

AVFrame *nv12Frame(int w, int h, int y, int u, int v)
{
    AVFrame *frame = makeFrame(AV_PIX_FMT_NV12, w, h);
    for (int row = 0; row < h; ++row)
        std::memset(frame->data[0] + row * frame->linesize[0], y, static_cast<size_t>(w));
    for (int row = 0; row < (h + 1) / 2; ++row)
        for (int x = 0; x < (w + 1) / 2; ++x) {
            frame->data[1][row * frame->linesize[1] + 2 * x] = static_cast<uint8_t>(u);
            frame->data[1][row * frame->linesize[1] + 2 * x + 1] = static_cast<uint8_t>(v);
        }
    return frame;
}

// A frame of a format FFmpeg cannot allocate (the engine's HAP codes): one plane of bytes.
AVFrame *rawFrame(int format, int w, int h, int lineSize, const std::vector<uint8_t> &bytes)
{
    AVFrame *frame = av_frame_alloc();
    frame->format = format;
    frame->width = w;
    frame->height = h;
    frame->buf[0] = av_buffer_alloc(std::max<size_t>(bytes.size(), 64));
    std::memset(frame->buf[0]->data, 0, frame->buf[0]->size);
    std::memcpy(frame->buf[0]->data, bytes.data(), bytes.size());
    frame->data[0] = frame->buf[0]->data;
    frame->linesize[0] = lineSize;
    return frame;
}
} // namespace

class UploadTest : public RenderTest
{
protected:
    int64_t texture(int32_t w, int32_t h)
    {
        int64_t id = 0;
        EXPECT_TRUE(render()->CreateTexture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0, 0, &id));
        track(id);
        return id;
    }
    int32_t upload(AVFrame *frame, int64_t id, int32_t selector = 0, int64_t processor = 0)
    {
        return render()->UploadFrame(frame, processor, RenderTiming{0, 40, selector}, id);
    }
    // Draws the texture through the technique into a new target of its size and reads it back.
    std::vector<uint32_t> convert(int64_t id, const char *technique)
    {
        int32_t w = 0;
        int32_t h = 0;
        render()->GetTextureSize(id, &w, &h);
        const int64_t target = makeTarget(w, h);
        EXPECT_TRUE(drawWhole(id, target, "main", technique));
        return readPixels(target);
    }
};

TEST_F(UploadTest, PlanarYuvWithTheThreeTextureFlagIsConvertedByTheTechnique)
{
    CEngineFlags::threeTexYuv = true;
    const int64_t id = texture(4, 4);
    AVFrame *frame = planarFrame(AV_PIX_FMT_YUV420P, 4, 4, 128, 128, 255);
    ASSERT_EQ(upload(frame, id), 0);
    av_frame_free(&frame);
    EXPECT_EQ(render()->GetTextureKind(id), 3);
    const GLuint *planes = static_cast<const GLuint *>(render()->GetTextureResource(id));
    EXPECT_NE(planes[1], 0u);
    EXPECT_NE(planes[2], 0u);
    // (the frame's matrix and range: BT.601 limited for a small untagged picture)
    for (uint32_t p : convert(id, "TextureColor_Yuv420_2D_Tech"))
        EXPECT_COLOR(p, referenceYuv(128, 128, 255, false, false));

    // 4:2:2 keeps the even chroma rows; the same technique draws it
    frame = planarFrame(AV_PIX_FMT_YUV422P, 4, 4, 60, 200, 90);
    ASSERT_EQ(upload(frame, id), 0);
    av_frame_free(&frame);
    EXPECT_EQ(render()->GetTextureKind(id), 3);
    for (uint32_t p : convert(id, "TextureColor_Yuv420_2D_Tech"))
        EXPECT_COLOR(p, referenceYuv(60, 200, 90, false, false));

    // Switching the flag off releases the planes and converts on the GPU
    CEngineFlags::threeTexYuv = false;
    frame = planarFrame(AV_PIX_FMT_YUV420P, 4, 4, 81, 90, 240);
    ASSERT_EQ(upload(frame, id), 0);
    av_frame_free(&frame);
    EXPECT_EQ(render()->GetTextureKind(id), 1);
    EXPECT_EQ(planes[1], 0u);
    EXPECT_COLOR(pixelAt(id, 1, 1), argb(255, 255, 0, 0));
}

TEST_F(UploadTest, GpuConversionFollowsColourSpaceAndRange)
{
    struct Case
    {
        const char *name;
        int format;
        int colorspace;
        int range;
        int y, u, v;
        uint32_t known;
    };
    const Case cases[] = {
        {"BT.601 limited red", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT470BG, AVCOL_RANGE_MPEG, 81, 90, 240, argb(255, 255, 0, 0)},
        {"BT.709 limited red", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, 63, 102, 240, argb(255, 255, 0, 0)},
        {"BT.601 full red", AV_PIX_FMT_YUVJ420P, AVCOL_SPC_BT470BG, AVCOL_RANGE_UNSPECIFIED, 76, 85, 255, argb(255, 254, 0, 0)},
        {"BT.709 full (range flag)", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_JPEG, 54, 99, 255, argb(255, 254, 0, 0)},
        {"BT.601 limited grey", AV_PIX_FMT_YUV422P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_MPEG, 126, 128, 128, argb(255, 128, 128, 128)},
        {"limited black", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, 16, 128, 128, argb(255, 0, 0, 0)},
        {"limited white", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, 235, 128, 128, argb(255, 255, 255, 255)},
    };
    // The shader pass, and libswscale while uploading (what a software renderer does with 4:2:0)
    const int64_t id = texture(6, 4);
    for (int32_t mode : {0, 1})
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (mode ? " on the CPU" : " by the shader"));
        render()->setCpuColourConversion(mode);
        AVFrame *frame = planarFrame(c.format, 6, 4, c.y, c.u, c.v);
        frame->colorspace = static_cast<AVColorSpace>(c.colorspace);
        frame->color_range = static_cast<AVColorRange>(c.range);
        ASSERT_EQ(upload(frame, id), 0);
        av_frame_free(&frame);
        EXPECT_EQ(render()->GetTextureKind(id), 1);
        const bool full = c.range == AVCOL_RANGE_JPEG || c.format == AV_PIX_FMT_YUVJ420P;
        const uint32_t expected = referenceYuv(c.y, c.u, c.v, c.colorspace == AVCOL_SPC_BT709, full);
        EXPECT_COLOR(expected, c.known);
        for (uint32_t p : readPixels(id))
            EXPECT_COLOR(p, expected);
    }
}

// A picture whose every pixel differs comes out the same from the shader pass and from libswscale;
// a picture that does not fit its texture one to one is left to the shader.
TEST_F(UploadTest, CpuAndShaderConversionOf420PicturesAgree)
{
    struct Case
    {
        const char *name;
        int format;
        int colorspace;
        int range;
        int32_t textureW, textureH; // the frame is 32 x 16
    };
    const Case cases[] = {
        {"BT.601 limited", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT470BG, AVCOL_RANGE_MPEG, 32, 16},
        {"BT.709 limited", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, 32, 16},
        {"BT.601 full", AV_PIX_FMT_YUVJ420P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, 32, 16},
        {"BT.709 full", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_JPEG, 32, 16},
        {"larger texture", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, 64, 32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t id = texture(c.textureW, c.textureH);
        std::vector<uint32_t> seen[2];
        for (int32_t mode : {0, 1}) {
            render()->setCpuColourConversion(mode);
            AVFrame *frame = makeFrame(c.format, 32, 16);
            frame->colorspace = static_cast<AVColorSpace>(c.colorspace);
            frame->color_range = static_cast<AVColorRange>(c.range);
            for (int row = 0; row < 16; ++row)
                for (int x = 0; x < 32; ++x)
                    frame->data[0][row * frame->linesize[0] + x] = static_cast<uint8_t>(16 + (x * 7 + row * 13) % 220);
            for (int row = 0; row < 8; ++row)
                for (int x = 0; x < 16; ++x) {
                    frame->data[1][row * frame->linesize[1] + x] = static_cast<uint8_t>(40 + (x * 11 + row * 3) % 180);
                    frame->data[2][row * frame->linesize[2] + x] = static_cast<uint8_t>(220 - (x * 5 + row * 17) % 180);
                }
            ASSERT_EQ(upload(frame, id), 0);
            av_frame_free(&frame);
            EXPECT_EQ(render()->GetTextureKind(id), 1);
            seen[mode] = readPixels(id);
        }
        ASSERT_EQ(seen[0].size(), seen[1].size());
        int worst = 0;
        for (size_t i = 0; i < seen[0].size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((seen[0][i] >> shift) & 0xFF) -
                                                 static_cast<int>((seen[1][i] >> shift) & 0xFF)));
        // libswscale's table converter rounds in 8-bit steps: within 3 codes of the exact matrix
        EXPECT_LE(worst, 3) << "largest channel difference";
        // Not the same everywhere: the picture really has its gradient
        EXPECT_NE(seen[0].front(), seen[0][seen[0].size() / 2 + 5]);
    }
}

static GLint uploadTestInternalFormat(GLuint texture)
{
    GLint format = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    return format;
}

// On the software renderer a 4:2:0 picture goes into its one BGRA texture with no staging
// planes, and pictures and render targets keep the byte order of the uploads and read-backs
// (unsized RGBA: the rasterizer picks B, G, R, A, so both are plain copies). The shader pass
// still stages its three planes.
TEST_F(UploadTest, OnTheSoftwareRendererPicturesAreStoredInTheirUploadOrderWithoutStaging)
{
    ASSERT_TRUE(render()->softwareDevice()) << "the tests run on Mesa's software renderer";
    EXPECT_EQ(render()->pictureFormat(), static_cast<GLenum>(GL_RGBA));
    struct Case
    {
        int32_t mode;
        bool staged;
    };
    for (const Case &c : {Case{-1, false}, Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE("conversion mode " + std::to_string(c.mode));
        render()->setCpuColourConversion(c.mode);
        const int64_t id = texture(32, 16);
        AVFrame *frame = planarFrame(AV_PIX_FMT_YUV420P, 32, 16, 81, 90, 240);
        ASSERT_EQ(upload(frame, id), 0);
        av_frame_free(&frame);
        const TextureEntry *e = render()->entry(id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->format, 1);
        EXPECT_NE(e->planes[0], 0u);
        EXPECT_EQ(e->planes[1], 0u);
        EXPECT_EQ(e->planes[2], 0u);
        // Y, U and V; no alpha plane
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(e->staging[i] != 0, c.staged) << i;
        EXPECT_EQ(e->staging[3], 0u);
        EXPECT_EQ(uploadTestInternalFormat(e->planes[0]), GL_RGBA);
        for (uint32_t p : readPixels(id))
            EXPECT_COLOR(p, argb(255, 255, 0, 0));
    }
    const int64_t target = makeTarget(8, 8);
    EXPECT_EQ(uploadTestInternalFormat(render()->entry(target)->planes[0]), GL_RGBA);
}

TEST_F(UploadTest, Nv12IsConvertedOnTheGpuOrStoredForItsTechnique)
{
    // An odd-sized frame loses its last column and row
    const int64_t id = texture(5, 3);
    AVFrame *frame = nv12Frame(5, 3, 81, 90, 240);
    ASSERT_EQ(upload(frame, id), 0);
    av_frame_free(&frame);
    EXPECT_EQ(render()->GetTextureKind(id), 1);
    EXPECT_COLOR(pixelAt(id, 2, 1), argb(255, 255, 0, 0));

    CEngineFlags::threeTexYuv = true;
    const int64_t raw = texture(4, 4);
    frame = nv12Frame(4, 4, 128, 40, 210);
    ASSERT_EQ(upload(frame, raw), 0);
    av_frame_free(&frame);
    EXPECT_EQ(render()->GetTextureKind(raw), 7);
    // The technique binds both planes and ignores any look
    ItemDrawParams look;
    look.alpha = 0.1f;
    const int64_t target = makeTarget(4, 4);
    ASSERT_TRUE(drawWhole(raw, target, "main", "TextureColor_NV12_2D_Tech", &look));
    for (uint32_t p : readPixels(target))
        EXPECT_COLOR(p, referenceYuv(128, 40, 210, false, false));
}

TEST_F(UploadTest, PackedYuv422BothWays)
{
    for (bool uyvy : {false, true}) {
        SCOPED_TRACE(uyvy ? "UYVY" : "YUYV");
        // Two pixel pairs: (Y0 50, Y1 200) and (Y0 120, Y1 30), U 100, V 170
        auto packed = [uyvy] {
            AVFrame *made = makeFrame(uyvy ? AV_PIX_FMT_UYVY422 : AV_PIX_FMT_YUYV422, 4, 2);
            const uint8_t yuyv[8] = {50, 100, 200, 170, 120, 100, 30, 170};
            const uint8_t uyvyBytes[8] = {100, 50, 170, 200, 100, 120, 170, 30};
            for (int row = 0; row < 2; ++row)
                std::memcpy(made->data[0] + row * made->linesize[0], uyvy ? uyvyBytes : yuyv, 8);
            return made;
        };
        AVFrame *frame = packed();
        const int lumas[4] = {50, 200, 120, 30};
        CEngineFlags::threeTexYuv = true;
        const int64_t raw = texture(4, 2);
        ASSERT_EQ(upload(frame, raw), 0);
        EXPECT_EQ(render()->GetTextureKind(raw), uyvy ? 6 : 5);
        const std::vector<uint32_t> drawn = convert(raw, uyvy ? "TextureColor_Uyvy422_2D_Tech" : "TextureColor_Yuyv422_2D_Tech");
        for (int x = 0; x < 4; ++x)
            EXPECT_COLOR(drawn[static_cast<size_t>(4 + x)], referenceYuv(lumas[x], 100, 170, false, false));

        CEngineFlags::threeTexYuv = false;
        AVFrame *again = packed();
        const int64_t converted = texture(4, 2);
        ASSERT_EQ(upload(again, converted), 0);
        EXPECT_EQ(render()->GetTextureKind(converted), 1);
        const std::vector<uint32_t> gpu = readPixels(converted);
        for (int x = 0; x < 4; ++x)
            EXPECT_COLOR_TOL(gpu[static_cast<size_t>(x)], referenceYuv(lumas[x], 100, 170, false, false), 3);
        av_frame_free(&again);
        av_frame_free(&frame);
    }
}

TEST_F(UploadTest, Yuv444RowsSideBySideWithTheMatrixOfTheFrame)
{
    // Stored raw for its technique with the three-texture flag; converted into BGRA otherwise
    CEngineFlags::threeTexYuv = true;
    for (int colorspace : {static_cast<int>(AVCOL_SPC_BT470BG), static_cast<int>(AVCOL_SPC_BT709)}) {
        // An odd width: the U and V rows do not start on texel boundaries
        const int64_t id = texture(5, 2);
        AVFrame *frame = planarFrame(AV_PIX_FMT_YUV444P, 5, 2, 90, 60, 200);
        frame->data[0][3] = 180;
        frame->data[1][3] = 150;
        frame->colorspace = static_cast<AVColorSpace>(colorspace);
        ASSERT_EQ(upload(frame, id), 0);
        av_frame_free(&frame);
        EXPECT_EQ(render()->GetTextureKind(id), 13);
        const bool bt709 = colorspace == AVCOL_SPC_BT709;
        const std::vector<uint32_t> p = convert(id, "TextureColor_Yuv444_2D_Tech");
        EXPECT_COLOR(p[0], referenceYuv(90, 60, 200, bt709, false));
        EXPECT_COLOR(p[3], referenceYuv(180, 150, 200, bt709, false));
        EXPECT_COLOR(p[5 + 3], referenceYuv(90, 60, 200, bt709, false));
    }
}

TEST_F(UploadTest, PackedRgbFormatsAndTheirTechniques)
{
    const uint32_t colours[5] = {argb(255, 255, 0, 0), argb(255, 0, 255, 0), argb(255, 0, 0, 255),
                                 argb(255, 10, 120, 240), argb(255, 200, 100, 50)};
    struct Case
    {
        int format;
        int code;
        const char *technique;
    };
    const Case cases[] = {{AV_PIX_FMT_RGB24, 12, "TextureColor_Bgr24_2D_Tech"},
                          {AV_PIX_FMT_BGR24, 11, "TextureColor_Rgb24_2D_Tech"},
                          {AV_PIX_FMT_RGBA, 2, "TextureColor_Abgr_2D_Tech"},
                          {AV_PIX_FMT_BGRA, 1, "TextureColor_2D_Tech"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.technique);
        // Five pixels: every position of a 3-byte pixel within a 4-byte texel
        AVFrame *frame = makeFrame(c.format, 5, 2);
        for (int row = 0; row < 2; ++row) {
            uint8_t *p = frame->data[0] + row * frame->linesize[0];
            for (int x = 0; x < 5; ++x) {
                const uint8_t r = static_cast<uint8_t>(colours[x] >> 16);
                const uint8_t g = static_cast<uint8_t>(colours[x] >> 8);
                const uint8_t b = static_cast<uint8_t>(colours[x]);
                if (c.format == AV_PIX_FMT_RGB24) {
                    p[3 * x] = r, p[3 * x + 1] = g, p[3 * x + 2] = b;
                } else if (c.format == AV_PIX_FMT_BGR24) {
                    p[3 * x] = b, p[3 * x + 1] = g, p[3 * x + 2] = r;
                } else if (c.format == AV_PIX_FMT_RGBA) {
                    p[4 * x] = r, p[4 * x + 1] = g, p[4 * x + 2] = b, p[4 * x + 3] = 255;
                } else {
                    p[4 * x] = b, p[4 * x + 1] = g, p[4 * x + 2] = r, p[4 * x + 3] = 255;
                }
            }
        }
        const int64_t id = texture(5, 2);
        ASSERT_EQ(upload(frame, id), 0);
        av_frame_free(&frame);
        EXPECT_EQ(render()->GetTextureKind(id), c.code);
        const std::vector<uint32_t> drawn = convert(id, c.technique);
        for (int x = 0; x < 5; ++x) {
            EXPECT_COLOR(drawn[static_cast<size_t>(x)], colours[x]) << "pixel " << x;
            EXPECT_COLOR(drawn[static_cast<size_t>(5 + x)], colours[x]) << "pixel " << x;
        }
    }
}

TEST_F(UploadTest, APartPictureIsPlacedAndTheRestOfTheTextureStays)
{
    const int64_t id = makeSolid(8, 8, argb(255, 255, 0, 0));
    AVFrame *part = makeFrame(AV_PIX_FMT_BGRA, 2, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            reinterpret_cast<uint32_t *>(part->data[0] + y * part->linesize[0])[x] = argb(255, 0, 255, 0);
    part->crop_left = 3;
    part->crop_top = 4;
    part->crop_right = 8;
    part->crop_bottom = 8;
    ASSERT_EQ(upload(part, id), 0);
    av_frame_free(&part);
    const std::vector<uint32_t> p = readPixels(id);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 3 && x < 5 && y >= 4 && y < 7;
            EXPECT_COLOR(p[static_cast<size_t>(y * 8 + x)], inside ? argb(255, 0, 255, 0) : argb(255, 255, 0, 0))
                << x << "," << y;
        }

    // Placements that leave the whole picture or the texture are refused
    struct Bad
    {
        size_t left, top, right, bottom;
    };
    for (const Bad &b : {Bad{7, 0, 8, 8}, Bad{0, 6, 8, 8}, Bad{0, 0, 9, 8}, Bad{0, 0, 8, 16}}) {
        AVFrame *bad = makeFrame(AV_PIX_FMT_BGRA, 2, 3);
        std::memset(bad->data[0], 0, static_cast<size_t>(bad->linesize[0]) * 3);
        bad->crop_left = b.left;
        bad->crop_top = b.top;
        bad->crop_right = b.right;
        bad->crop_bottom = b.bottom;
        EXPECT_EQ(upload(bad, id), -1);
        av_frame_free(&bad);
    }
    EXPECT_COLOR(pixelAt(id, 0, 0), argb(255, 255, 0, 0));
}

TEST_F(UploadTest, InterlacedFramesAreLineDoubledByFieldAndComeBackToTheCaller)
{
    const uint32_t rows[4] = {argb(255, 255, 0, 0), argb(255, 0, 255, 0), argb(255, 0, 0, 255), argb(255, 255, 255, 0)};
    AVFrame *frame = makeFrame(AV_PIX_FMT_RGBA, 2, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) {
            uint8_t *p = frame->data[0] + y * frame->linesize[0] + 4 * x;
            p[0] = static_cast<uint8_t>(rows[y] >> 16);
            p[1] = static_cast<uint8_t>(rows[y] >> 8);
            p[2] = static_cast<uint8_t>(rows[y]);
            p[3] = 255;
        }
    frame->interlaced_frame = 1;
    const int64_t id = texture(2, 4);
    ASSERT_EQ(upload(frame, id, 0), 0);
    ASSERT_NE(frame->buf[0], nullptr) << "the caller holds the frame again";
    std::vector<uint32_t> drawn = convert(id, "TextureColor_Abgr_2D_Tech");
    const int even[4] = {0, 0, 2, 2};
    for (int y = 0; y < 4; ++y)
        EXPECT_COLOR(drawn[static_cast<size_t>(y * 2)], rows[even[y]]) << y;
    ASSERT_EQ(upload(frame, id, 1), 0);
    drawn = convert(id, "TextureColor_Abgr_2D_Tech");
    const int odd[4] = {1, 1, 3, 3};
    for (int y = 0; y < 4; ++y)
        EXPECT_COLOR(drawn[static_cast<size_t>(y * 2 + 1)], rows[odd[y]]) << y;
    av_frame_free(&frame);
}

TEST_F(UploadTest, DeinterlacingNeedsAKnownProcessor)
{
    int64_t processor = 0;
    EXPECT_FALSE(render()->CreateVideoProcessor(VideoProcessorDesc{4, 4, 5}, &processor));
    EXPECT_FALSE(render()->CreateVideoProcessor(VideoProcessorDesc{4, 4, 7}, nullptr));
    for (int format : {3, 7, 8}) {
        ASSERT_TRUE(render()->CreateVideoProcessor(VideoProcessorDesc{4, 4, format}, &processor));
        EXPECT_TRUE(render()->DeleteVideoProcessor(processor));
    }
    ASSERT_TRUE(render()->CreateVideoProcessor(VideoProcessorDesc{4, 4, 7}, &processor));
    const int64_t id = texture(4, 4);
    AVFrame *frame = nv12Frame(4, 4, 16, 128, 128);
    // The odd field is white
    std::memset(frame->data[0] + frame->linesize[0], 235, 4);
    std::memset(frame->data[0] + 3 * frame->linesize[0], 235, 4);
    frame->interlaced_frame = 1;
    EXPECT_EQ(upload(frame, id, 0, 999), -1);
    ASSERT_EQ(upload(frame, id, 1, processor), 0);
    for (uint32_t p : readPixels(id))
        EXPECT_COLOR(p, argb(255, 255, 255, 255));
    ASSERT_EQ(upload(frame, id, 0, processor), 0);
    for (uint32_t p : readPixels(id))
        EXPECT_COLOR(p, argb(255, 0, 0, 0));
    av_frame_free(&frame);
    EXPECT_TRUE(render()->DeleteVideoProcessor(processor));
}

TEST_F(UploadTest, UnknownFormatsAndBadArgumentsAreRefused)
{
    const int64_t id = makeSolid(2, 2, argb(255, 1, 2, 3));
    AVFrame *frame = makeFrame(AV_PIX_FMT_GRAY16LE, 2, 2);
    std::memset(frame->data[0], 0x55, static_cast<size_t>(frame->linesize[0]) * 2);
    EXPECT_EQ(upload(frame, id), 1);
    ASSERT_NE(frame->buf[0], nullptr) << "the caller keeps the frame to convert it";
    EXPECT_EQ(frame->data[0][0], 0x55);
    av_frame_free(&frame);
    EXPECT_EQ(render()->GetTextureKind(id), 1);
    EXPECT_COLOR(pixelAt(id, 1, 1), argb(255, 1, 2, 3));

    EXPECT_EQ(upload(nullptr, id), -1);
    frame = makeFrame(AV_PIX_FMT_BGRA, 2, 2);
    EXPECT_EQ(upload(frame, 0), -1);
    EXPECT_EQ(upload(frame, 424242), -1);
    av_frame_free(&frame);
}

TEST_F(UploadTest, CoordinateMapsAndCompressedHapFrames)
{
    // Two floats per pixel
    AVFrame *map = av_frame_alloc();
    std::vector<uint8_t> floats(2 * 2 * 8);
    const float values[8] = {0.25f, 0.75f, 0.5f, 0.5f, 1.0f, 0.0f, 0.125f, 0.875f};
    std::memcpy(floats.data(), values, sizeof(values));
    av_frame_free(&map);
    map = rawFrame(AV_PIX_FMT_NONE, 2, 2, 16, floats);
    const int64_t mapId = texture(2, 2);
    ASSERT_EQ(upload(map, mapId), 0);
    av_frame_free(&map);
    EXPECT_EQ(render()->GetTextureKind(mapId), 10);

    // One DXT1 block, both end colours pure red (RGB 565 0xF800)
    const std::vector<uint8_t> dxt1 = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    AVFrame *hap = rawFrame(65892, 4, 4, 16, dxt1);
    const int64_t hapId = texture(4, 4);
    const int32_t result = upload(hap, hapId);
    av_frame_free(&hap);
    if (result != 0)
        GTEST_SKIP() << "no S3TC textures on this OpenGL";
    EXPECT_EQ(render()->GetTextureKind(hapId), 1);
    for (uint32_t p : convert(hapId, "TextureColor_2D_Tech"))
        EXPECT_COLOR(p, argb(255, 255, 0, 0));
    // Two blocks side by side (red, green), in the line size of a 32-bit frame and in the line
    // size of the block row itself
    const std::vector<uint8_t> twoBlocks = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0, 0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0};
    for (int lineSize : {32, 16}) {
        SCOPED_TRACE(lineSize);
        std::vector<uint8_t> bytes(static_cast<size_t>(lineSize == 32 ? 16 : 16), 0);
        std::memcpy(bytes.data(), twoBlocks.data(), 16);
        AVFrame *wide = rawFrame(65892, 8, 4, lineSize, bytes);
        const int64_t wideId = texture(8, 4);
        ASSERT_EQ(upload(wide, wideId), 0);
        av_frame_free(&wide);
        const std::vector<uint32_t> drawn = convert(wideId, "TextureColor_2D_Tech");
        EXPECT_COLOR(drawn[1 * 8 + 1], argb(255, 255, 0, 0));
        EXPECT_COLOR(drawn[2 * 8 + 6], argb(255, 0, 255, 0));
    }
    // Too short a buffer for the picture is refused
    AVFrame *shortFrame = rawFrame(65893, 64, 64, 256, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(upload(shortFrame, texture(64, 64)), -1);
    av_frame_free(&shortFrame);

    // Scaled YCoCg in a DXT5 block: alpha (Y) 0.6, Co and Cg at their zero, scale byte 0
    const std::vector<uint8_t> dxt5 = {153, 153, 0, 0, 0, 0, 0, 0, 0x10, 0x84, 0x10, 0x84, 0, 0, 0, 0};
    AVFrame *hapY = rawFrame(65894, 4, 4, 16, dxt5);
    const int64_t hapYId = texture(4, 4);
    ASSERT_EQ(upload(hapY, hapYId), 0);
    av_frame_free(&hapY);
    EXPECT_EQ(render()->GetTextureKind(hapYId), 9);
    // 565 value 0x8410 is (16, 32, 16) of (31, 63, 31): about 0.516, 0.508, 0.516
    const double co = 16.0 / 31.0 - 0.50196078431373;
    const double cg = 32.0 / 63.0 - 0.50196078431373;
    const double y = 0.6;
    const double scale = (16.0 / 31.0) * 255.0 / 8.0 + 1.0;
    const uint32_t expected = argb(255, clampByte(y + co / scale - cg / scale), clampByte(y + cg / scale),
                                   clampByte(y - co / scale - cg / scale));
    for (uint32_t p : convert(hapYId, "TextureColor_HapY_2D_Tech"))
        EXPECT_COLOR_TOL(p, expected, 3);
}
