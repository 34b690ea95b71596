#include "renderfixture.h"

#include "engine/render/cegldevice.h"
#include "engine/core/cengineflags.h"
#include "engine/render/effectparammap.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstdio>
#include <cstring>

namespace {
CGLRender *g_render = nullptr;
}

uint32_t argb(int a, int r, int g, int b)
{
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}

::testing::AssertionResult colorNear(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof(text), "colour %08X, expected %08X (tolerance %d)", actual, expected, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

void RenderTest::SetUpTestSuite()
{
    if (g_render)
        return;
    CEglDevice::setForceHeadless(true);
    g_render = new CGLRender;
    ASSERT_EQ(g_render->Initialize(0, 0, 0), 0);
}

void RenderTest::TearDownTestSuite() {}

CGLRender *RenderTest::render()
{
    return g_render;
}

void RenderTest::SetUp()
{
    ASSERT_NE(g_render, nullptr);
    CEngineFlags::threeTexYuv = false;
    g_render->setCpuColourConversion(-1);
    g_render->SetDrawMode(1);
    g_render->SetAlphaBlend(1);
}

void RenderTest::TearDown()
{
    for (int64_t texture : m_textures)
        g_render->ReleaseTexture(texture);
    m_textures.clear();
    CEngineFlags::threeTexYuv = false;
}

AVFrame *makeFrame(int pixelFormat, int32_t w, int32_t h)
{
    AVFrame *frame = av_frame_alloc();
    frame->format = pixelFormat;
    frame->width = w;
    frame->height = h;
    if (av_frame_get_buffer(frame, 0) < 0)
        av_frame_free(&frame);
    return frame;
}

int64_t RenderTest::makeTexture(int32_t w, int32_t h, const std::vector<uint32_t> &pixels)
{
    int64_t texture = 0;
    EXPECT_TRUE(g_render->CreateTexture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0, 0, &texture));
    track(texture);
    // Pictures arrive like frames: a BGRA upload
    AVFrame *frame = makeFrame(AV_PIX_FMT_BGRA, w, h);
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(frame->data[0] + y * frame->linesize[0], pixels.data() + static_cast<size_t>(y) * w,
                    static_cast<size_t>(w) * 4);
    EXPECT_EQ(g_render->UploadFrame(frame, 0, RenderTiming{0, 40, 0}, texture), 0);
    av_frame_free(&frame);
    return texture;
}

int64_t RenderTest::makeSolid(int32_t w, int32_t h, uint32_t color)
{
    return makeTexture(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, color));
}

int64_t RenderTest::makeTarget(int32_t w, int32_t h, uint32_t clear)
{
    int64_t texture = 0;
    EXPECT_TRUE(g_render->CreateTexture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, 1, &texture));
    EXPECT_TRUE(g_render->SetRenderTarget(RTK_TEXTURE, texture));
    EXPECT_TRUE(g_render->ClearTarget(clear));
    track(texture);
    return texture;
}

std::vector<uint32_t> RenderTest::readPixels(int64_t texture)
{
    int32_t w = 0;
    int32_t h = 0;
    EXPECT_TRUE(g_render->GetTextureSize(texture, &w, &h));
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    EXPECT_TRUE(g_render->PrepareRead(texture));
    int32_t size = static_cast<int32_t>(pixels.size() * 4);
    EXPECT_TRUE(g_render->ReadTexture(texture, nullptr, reinterpret_cast<uint8_t *>(pixels.data()), 0, &size));
    return pixels;
}

uint32_t RenderTest::pixelAt(int64_t texture, int32_t x, int32_t y)
{
    int32_t w = 0;
    int32_t h = 0;
    g_render->GetTextureSize(texture, &w, &h);
    const std::vector<uint32_t> pixels = readPixels(texture);
    return pixels.at(static_cast<size_t>(y) * w + x);
}

PointRect RenderTest::rect(double x0, double y0, double x1, double y1)
{
    return PointRect{{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}};
}

bool RenderTest::drawWhole(int64_t texture, int64_t target, const char *effect, const char *technique,
                           const ItemDrawParams *look, const EffectParamMap *parameters)
{
    int32_t w = 0;
    int32_t h = 0;
    if (!g_render->GetTextureSize(target, &w, &h) || !g_render->SetRenderTarget(RTK_TEXTURE, target))
        return false;
    DrawDescription description{effect, technique, look, parameters};
    return g_render->DrawTexture(texture, PointRect{}, rect(0, 0, w, h), description);
}
