#include "renderfixture.h"

#include "engine/core/cbstr.h"
#include "engine/core/cengineflags.h"
#include "engine/render/cglfont.h"
#include "engine/render/cglrenderprovider.h"
#include "engine/core/crenderfactory.h"
#include "engine/render/crenderresources.h"
#include "engine/render/textureentry.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {
// What the process holds allocated from its heap (the sanitizer's figure, its quarantine left out)
size_t liveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}
} // namespace

// A renderer of its own for tests that change the device; the suite's renderer gets its
// context back on its next call.
class OwnRenderTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_own = std::make_unique<CGLRender>();
        ASSERT_EQ(m_own->Initialize(0, 0, 0), 0);
    }
    void TearDown() override
    {
        m_own.reset();
        RenderTest::TearDown();
    }
    int64_t ownPicture(int32_t w, int32_t h, uint32_t color)
    {
        int64_t texture = 0;
        EXPECT_TRUE(m_own->CreateTexture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0, 0, &texture));
        AVFrame *frame = makeFrame(AV_PIX_FMT_BGRA, w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                reinterpret_cast<uint32_t *>(frame->data[0] + y * frame->linesize[0])[x] = color;
        EXPECT_EQ(m_own->UploadFrame(frame, 0, RenderTiming{0, 40, 0}, texture), 0);
        av_frame_free(&frame);
        return texture;
    }
    uint32_t ownPixel(int64_t texture, int32_t x, int32_t y)
    {
        int32_t w = 0;
        int32_t h = 0;
        EXPECT_TRUE(m_own->GetTextureSize(texture, &w, &h));
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        int32_t size = static_cast<int32_t>(pixels.size() * 4);
        EXPECT_TRUE(m_own->PrepareRead(texture));
        EXPECT_TRUE(m_own->ReadTexture(texture, nullptr, reinterpret_cast<uint8_t *>(pixels.data()), 0, &size));
        return pixels.at(static_cast<size_t>(y) * w + x);
    }
    bool ownDraw(int64_t texture, int64_t target, const char *technique)
    {
        int32_t w = 0;
        int32_t h = 0;
        m_own->GetTextureSize(target, &w, &h);
        if (!m_own->SetRenderTarget(RTK_TEXTURE, target))
            return false;
        m_own->SetDrawMode(1);
        DrawDescription description{"main", technique, nullptr, nullptr};
        return m_own->DrawTexture(texture, PointRect{}, rect(0, 0, w, h), description);
    }
    std::unique_ptr<CGLRender> m_own;
};

TEST_F(RenderTest, DrawsATexturedQuadIntoATarget)
{
    const int64_t picture = makeSolid(4, 4, argb(255, 200, 100, 50));
    const int64_t target = makeTarget(4, 4);
    ASSERT_TRUE(drawWhole(picture, target, "main", "TextureColor_2D_Tech"));
    for (uint32_t p : readPixels(target))
        EXPECT_COLOR(p, argb(255, 200, 100, 50));
}

TEST_F(RenderTest, TheProviderOffersOneAdapterAndTheRendererForSettingsZeroAndTwo)
{
    ASSERT_EQ(CRenderFactory::adapterCount(), 1);
    ADAPTER_INFO info{};
    ASSERT_TRUE(CRenderFactory::adapterInfo(0, &info));
    const uint32_t described = CBstr::length(info.Description);
    EXPECT_GT(described, 0u);
    const uint32_t idLength = CBstr::length(info.DeviceId);
    ASSERT_EQ(idLength, 38u);
    EXPECT_EQ(info.DeviceId[0], u'{');
    EXPECT_EQ(info.DeviceId[37], u'}');
    EXPECT_GE(info.MaxTextureWidth, 2048u);
    EXPECT_EQ(info.MaxTextureWidth, info.MaxTextureHeight);
    EXPECT_GT(info.Width, 0u);
    EXPECT_GT(info.RefreshRate, 0u);
    CBstr::free(info.Description);
    CBstr::free(info.DeviceId);
    EXPECT_FALSE(CRenderFactory::adapterInfo(1, &info));
    EXPECT_FALSE(CRenderFactory::adapterInfo(-1, &info));
    EXPECT_FALSE(CRenderFactory::adapterInfo(0, nullptr));
    // A test's smaller maximum shows in the adapter record
    CGLRender::setMaxTextureSizeOverride(512, 256);
    ASSERT_TRUE(CRenderFactory::adapterInfo(0, &info));
    EXPECT_EQ(info.MaxTextureWidth, 512u);
    EXPECT_EQ(info.MaxTextureHeight, 256u);
    CBstr::free(info.Description);
    CBstr::free(info.DeviceId);
    CGLRender::setMaxTextureSizeOverride(0, 0);

    for (int32_t setting : {0, 2}) {
        std::shared_ptr<IVideoRender> made = CRenderFactory::createRender(setting);
        ASSERT_NE(made, nullptr) << setting;
        EXPECT_NE(dynamic_cast<CGLRender *>(made.get()), nullptr);
    }
    EXPECT_EQ(CRenderFactory::createRender(1), nullptr);
}

TEST_F(RenderTest, WithoutADeviceEveryOperationFails)
{
    CGLRender idle;
    EXPECT_EQ(idle.TestCooperativeLevel(), DS_NO_DEVICE);
    int64_t id = 0;
    EXPECT_FALSE(idle.CreateTexture(4, 4, 1, 1, &id));
    EXPECT_FALSE(idle.ClearTarget(0));
    EXPECT_FALSE(idle.SetRenderTarget(RTK_TEXTURE, 1));
    EXPECT_EQ(idle.Present(1), PR_NO_CHAIN);
    EXPECT_FALSE(idle.CreateSwapChain(0, &id, 4, 4));
    EXPECT_FALSE(idle.ResetDevice());
    DrawDescription description{"main", "TextureColor_2D_Tech", nullptr, nullptr};
    EXPECT_FALSE(idle.DrawTexture(1, PointRect{}, rect(0, 0, 4, 4), description));
    EXPECT_EQ(idle.UploadFrame(nullptr, 0, RenderTiming{0, 0, 0}, 1), -1);
    EXPECT_TRUE(idle.Uninit());
}

TEST_F(OwnRenderTest, TexturesAreCountedFromOneAndIdsAreNeverReused)
{
    EXPECT_EQ(m_own->Initialize(0, 0, 0), 0) << "a second Initialize answers 0";
    int64_t first = 0;
    int64_t second = 0;
    ASSERT_TRUE(m_own->CreateTexture(16, 8, 1, 1, &first));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(m_own->GetTextureKind(first), 1);
    m_own->ReleaseTexture(first);
    EXPECT_FALSE(m_own->GetTextureSize(first, nullptr, nullptr));
    ASSERT_TRUE(m_own->CreateTexture(16, 8, 0, 0, &second));
    EXPECT_EQ(second, 2);
    EXPECT_EQ(m_own->GetTextureKind(second), 0) << "planes come with the first upload";
    EXPECT_EQ(m_own->GetTextureKind(99), 0);
    EXPECT_EQ(m_own->GetTextureKind(0), 0);
    int32_t w = 0;
    int32_t h = 0;
    EXPECT_TRUE(m_own->GetTextureSize(second, &w, nullptr));
    EXPECT_EQ(w, 16);
    EXPECT_TRUE(m_own->GetTextureSize(second, nullptr, &h));
    EXPECT_EQ(h, 8);
    EXPECT_FALSE(m_own->CreateTexture(0, 8, 1, 1, &first));
    EXPECT_FALSE(m_own->CreateTexture(8, 8, 1, 1, nullptr));
    // A lazily made texture has no plane to draw or render into yet
    EXPECT_FALSE(m_own->SetRenderTarget(RTK_TEXTURE, second));
    EXPECT_EQ(m_own->GetTextureResource(99), nullptr);
    const GLuint *planes = static_cast<const GLuint *>(m_own->GetTextureResource(second));
    ASSERT_NE(planes, nullptr);
    EXPECT_EQ(planes[0], 0u);

    // Fonts and display targets count in their own sequences
    int64_t font = 0;
    ASSERT_TRUE(m_own->CreateFont(u"Liberation Sans", 12, &font));
    EXPECT_EQ(font, 1);
    int64_t chain = 0;
    ASSERT_TRUE(m_own->CreateSwapChain(0, &chain, 8, 8));
    EXPECT_EQ(chain, 1);
    int64_t processor = 0;
    ASSERT_TRUE(m_own->CreateVideoProcessor(VideoProcessorDesc{8, 8, 7}, &processor));
    EXPECT_EQ(processor, 1);
}

TEST_F(OwnRenderTest, ATextureAboveTheMaximumIsClampedAndKeepsItsContentSize)
{
    CGLRender::setMaxTextureSizeOverride(32, 16);
    int64_t texture = 0;
    ASSERT_TRUE(m_own->CreateTexture(100, 80, 1, 1, &texture));
    CGLRender::setMaxTextureSizeOverride(0, 0);
    int32_t w = 0;
    int32_t h = 0;
    ASSERT_TRUE(m_own->GetTextureSize(texture, &w, &h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    const TextureEntry *e = m_own->entry(texture);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->contentWidth, 100);
    EXPECT_EQ(e->contentHeight, 80);
}

TEST_F(OwnRenderTest, AReleaseFromAnotherThreadWaitsForTheNextCreateOnTheRenderThread)
{
    int64_t texture = 0;
    ASSERT_TRUE(m_own->CreateTexture(8, 8, 1, 1, &texture));
    std::thread decoder([this, texture] { m_own->ReleaseTexture(texture); });
    decoder.join();
    EXPECT_TRUE(m_own->GetTextureSize(texture, nullptr, nullptr)) << "still alive";
    int64_t other = 0;
    ASSERT_TRUE(m_own->CreateTexture(8, 8, 1, 1, &other));
    EXPECT_FALSE(m_own->GetTextureSize(texture, nullptr, nullptr));
    EXPECT_TRUE(m_own->GetTextureSize(other, nullptr, nullptr));

    // Made on another thread with planes asked for: they come on first use on the render thread
    int64_t late = 0;
    std::thread maker([this, &late] { EXPECT_TRUE(m_own->CreateTexture(4, 4, 1, 1, &late)); });
    maker.join();
    EXPECT_TRUE(m_own->SetRenderTarget(RTK_TEXTURE, late));
    EXPECT_TRUE(m_own->ClearTarget(argb(255, 0, 255, 0)));
    EXPECT_COLOR(ownPixel(late, 3, 3), argb(255, 0, 255, 0));
}

TEST_F(RenderTest, RenderTargetsViewportAndDrawModeAreRemembered)
{
    const int64_t target = makeTarget(8, 8);
    int32_t kind = 0;
    int64_t handle = 0;
    ASSERT_TRUE(render()->GetRenderTarget(&kind, &handle));
    EXPECT_EQ(kind, RTK_TEXTURE);
    EXPECT_EQ(handle, target);
    EXPECT_FALSE(render()->SetRenderTarget(RTK_TEXTURE, 987654));
    EXPECT_FALSE(render()->SetRenderTarget(RTK_SWAP_CHAIN, 987654));
    EXPECT_FALSE(render()->SetRenderTarget(3, target));
    EXPECT_FALSE(render()->SetRenderTarget(RTK_SURFACE, 0));
    RenderViewport viewport{1, 2, 3, 4};
    ASSERT_TRUE(render()->SetViewport(viewport));
    RenderViewport back{};
    ASSERT_TRUE(render()->GetViewport(&back));
    EXPECT_EQ(back.x, 1);
    EXPECT_EQ(back.y, 2);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 4);
    EXPECT_FALSE(render()->GetViewport(nullptr));
    EXPECT_TRUE(render()->SetDrawMode(2));
    EXPECT_EQ(render()->GetDrawMode(), 2);
    EXPECT_TRUE(render()->SetDrawMode(1));
    RenderCamera camera{{0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 1.0f, 1.5f, 0.5f, 100.0f};
    EXPECT_TRUE(render()->SetViewTransform(camera));
    RenderCamera got{};
    ASSERT_TRUE(render()->GetCamera(&got));
    EXPECT_FLOAT_EQ(got.eye[2], -5.0f);
    EXPECT_FLOAT_EQ(got.farPlane, 100.0f);
}

TEST_F(RenderTest, ClearAndFillRectsColourTheTarget)
{
    const int64_t target = makeTarget(8, 6, argb(255, 0, 0, 255));
    const RectI rects[2] = {{1, 1, 3, 2}, {5, 4, 8, 6}};
    ASSERT_TRUE(render()->FillRects(rects, 2, argb(255, 255, 0, 0)));
    EXPECT_FALSE(render()->FillRects(nullptr, 1, 0));
    const std::vector<uint32_t> p = readPixels(target);
    EXPECT_COLOR(p[1 * 8 + 1], argb(255, 255, 0, 0));
    EXPECT_COLOR(p[1 * 8 + 2], argb(255, 255, 0, 0));
    EXPECT_COLOR(p[1 * 8 + 3], argb(255, 0, 0, 255));
    EXPECT_COLOR(p[2 * 8 + 1], argb(255, 0, 0, 255));
    EXPECT_COLOR(p[5 * 8 + 7], argb(255, 255, 0, 0));
    EXPECT_COLOR(p[0], argb(255, 0, 0, 255));
}

TEST_F(OwnRenderTest, HeadlessDisplayTargetsArePresentedAndCopiedKeepingTheirAspect)
{
    int64_t chain = 0;
    EXPECT_FALSE(m_own->CreateSwapChain(0, &chain, 0, 0)) << "no window to take the size from";
    ASSERT_TRUE(m_own->CreateSwapChain(0, &chain, 8, 4));
    EXPECT_EQ(m_own->Present(chain), PR_PRESENTED_UNPACED) << "no display to wait for";
    EXPECT_EQ(m_own->Present(0), PR_NO_CHAIN);
    EXPECT_EQ(m_own->Present(77), PR_NO_CHAIN);
    EXPECT_TRUE(m_own->ResizeSwapChain(77, 4, 4)) << "unknown ids answer true";
    EXPECT_TRUE(m_own->ResizeSwapChain(chain, 0, 0));
    ASSERT_TRUE(m_own->SetRenderTarget(RTK_SWAP_CHAIN, chain));
    ASSERT_TRUE(m_own->ClearTarget(argb(255, 255, 0, 0)));
    // 8 x 4 is wider than the 8 x 8 texture: the picture lands in the top half
    int64_t texture = 0;
    ASSERT_TRUE(m_own->CreateTexture(8, 8, 1, 1, &texture));
    ASSERT_TRUE(m_own->CopySwapChainToTexture(chain, texture));
    EXPECT_COLOR(ownPixel(texture, 4, 1), argb(255, 255, 0, 0));
    EXPECT_COLOR(ownPixel(texture, 4, 6), argb(255, 0, 0, 0));
    EXPECT_FALSE(m_own->CopySwapChainToTexture(chain, 0));
    EXPECT_FALSE(m_own->CopySwapChainToTexture(55, texture));
    // A new size rebuilds the target; releasing forgets the id
    ASSERT_TRUE(m_own->ResizeSwapChain(chain, 4, 8));
    ASSERT_TRUE(m_own->SetRenderTarget(RTK_SWAP_CHAIN, chain));
    ASSERT_TRUE(m_own->ClearTarget(argb(255, 0, 255, 0)));
    ASSERT_TRUE(m_own->CopySwapChainToTexture(chain, texture));
    EXPECT_COLOR(ownPixel(texture, 1, 4), argb(255, 0, 255, 0));
    EXPECT_COLOR(ownPixel(texture, 6, 4), argb(255, 0, 0, 0));
    EXPECT_TRUE(m_own->ReleaseWindowResources(chain));
    EXPECT_EQ(m_own->Present(chain), PR_NO_CHAIN);
    EXPECT_TRUE(m_own->ReleaseWindowResources(chain));
}

TEST_F(OwnRenderTest, AntiAliasingLevels)
{
    int32_t maximum = 0;
    ASSERT_TRUE(m_own->GetAntiAliasMax(&maximum));
    EXPECT_GE(maximum, 1);
    EXPECT_FALSE(m_own->GetAntiAliasMax(nullptr));
    int32_t level = 0;
    ASSERT_TRUE(m_own->SetAntiAlias(1));
    ASSERT_TRUE(m_own->GetAntiAlias(&level));
    EXPECT_EQ(level, 1);
    ASSERT_TRUE(m_own->SetAntiAlias(0));
    ASSERT_TRUE(m_own->GetAntiAlias(&level));
    EXPECT_EQ(level, 1);
    EXPECT_FALSE(m_own->SetAntiAlias(64));
    EXPECT_FALSE(m_own->GetAntiAlias(nullptr));
    if (maximum >= 2) {
        ASSERT_TRUE(m_own->SetAntiAlias(maximum));
        ASSERT_TRUE(m_own->GetAntiAlias(&level));
        EXPECT_EQ(level, maximum);
        // A multisampled target draws and copies like any other
        int64_t chain = 0;
        ASSERT_TRUE(m_own->CreateSwapChain(0, &chain, 8, 8));
        ASSERT_TRUE(m_own->SetRenderTarget(RTK_SWAP_CHAIN, chain));
        ASSERT_TRUE(m_own->ClearTarget(argb(255, 10, 20, 30)));
        m_own->SetDrawMode(1);
        const QuadStyle fill{argb(255, 250, 0, 0), 0, 3};
        ASSERT_TRUE(m_own->DrawQuad(rect(0, 0, 4, 8), fill));
        int64_t texture = 0;
        ASSERT_TRUE(m_own->CreateTexture(8, 8, 1, 1, &texture));
        ASSERT_TRUE(m_own->CopySwapChainToTexture(chain, texture));
        EXPECT_COLOR(ownPixel(texture, 1, 1), argb(255, 250, 0, 0));
        EXPECT_COLOR(ownPixel(texture, 6, 6), argb(255, 10, 20, 30));
    }
}

TEST_F(OwnRenderTest, ALostDeviceIsResetWithIdsKeptAndKeptFramesShownAgain)
{
    const int64_t picture = ownPicture(4, 4, argb(255, 30, 160, 90));
    int64_t target = 0;
    ASSERT_TRUE(m_own->CreateTexture(4, 4, 1, 1, &target));
    int64_t chain = 0;
    ASSERT_TRUE(m_own->CreateSwapChain(0, &chain, 4, 4));
    int64_t font = 0;
    ASSERT_TRUE(m_own->CreateFont(u"Liberation Sans", 10, &font));

    m_own->simulateDeviceLoss(2);
    EXPECT_EQ(m_own->Present(chain), PR_FAILED);
    EXPECT_EQ(m_own->TestCooperativeLevel(), DS_LOST);
    EXPECT_EQ(m_own->TestCooperativeLevel(), DS_LOST);
    EXPECT_EQ(m_own->TestCooperativeLevel(), DS_NOT_RESET);

    // A failed reset leaves everything released and every draw failing
    m_own->failNextResets(1);
    EXPECT_FALSE(m_own->ResetDevice());
    EXPECT_EQ(m_own->TestCooperativeLevel(), DS_NOT_RESET);
    EXPECT_FALSE(ownDraw(picture, target, "TextureColor_2D_Tech"));
    EXPECT_FALSE(m_own->ClearTarget(0));

    ASSERT_TRUE(m_own->ResetDevice());
    EXPECT_EQ(m_own->TestCooperativeLevel(), DS_READY);
    EXPECT_EQ(m_own->Present(chain), PR_PRESENTED_UNPACED);
    // The kept frame is uploaded again under the same id
    EXPECT_EQ(m_own->GetTextureKind(picture), 1);
    ASSERT_TRUE(ownDraw(picture, target, "TextureColor_2D_Tech"));
    EXPECT_COLOR(ownPixel(target, 2, 2), argb(255, 30, 160, 90));
    EXPECT_COLOR(ownPixel(picture, 0, 0), argb(255, 30, 160, 90));
    // Fonts and display targets keep working
    ASSERT_TRUE(m_own->SetRenderTarget(RTK_SWAP_CHAIN, chain));
    TextStyle style{argb(255, 255, 255, 255), rect(0, 0, 4, 4)};
    EXPECT_TRUE(m_own->DrawText(font, u"x", style));
}

// A 4:2:0 picture of one colour (Y, U, V), uploaded into a texture of the own renderer.
namespace {
int32_t uploadYuv(CGLRender *render, int64_t texture, int32_t w, int32_t h, const int yuv[3])
{
    AVFrame *frame = makeFrame(AV_PIX_FMT_YUV420P, w, h);
    for (int p = 0; p < 3; ++p)
        for (int32_t y = 0; y < (p ? h / 2 : h); ++y)
            std::memset(frame->data[p] + y * frame->linesize[p], yuv[p], static_cast<size_t>(p ? w / 2 : w));
    const int32_t result = render->UploadFrame(frame, 0, RenderTiming{0, 40, 0}, texture);
    av_frame_free(&frame);
    return result;
}
} // namespace

// Pictures converted on the CPU go through two mapped pixel buffers in turn: each texture keeps
// its own picture when a buffer is written again for the next one, a larger picture gets a
// larger buffer, and after a device reset the buffers of the new context are used
TEST_F(OwnRenderTest, PixelBufferUploadsKeepEveryPictureInItsOwnTexture)
{
    m_own->setCpuColourConversion(1);
    m_own->setPixelBufferUploads(1);
    const int red[3] = {81, 90, 240};
    const int green[3] = {145, 54, 34};
    const int blue[3] = {41, 240, 110};
    const uint32_t redPixel = argb(255, 255, 0, 0);
    const uint32_t greenPixel = argb(255, 0, 255, 0);
    const uint32_t bluePixel = argb(255, 0, 0, 255);
    int64_t textures[3] = {};
    for (int64_t &t : textures)
        ASSERT_TRUE(m_own->CreateTexture(32, 16, 0, 0, &t));
    // Three uploads through two buffers, then the first texture again while the others are held
    ASSERT_EQ(uploadYuv(m_own.get(), textures[0], 32, 16, red), 0);
    ASSERT_EQ(uploadYuv(m_own.get(), textures[1], 32, 16, green), 0);
    ASSERT_EQ(uploadYuv(m_own.get(), textures[2], 32, 16, blue), 0);
    EXPECT_COLOR_TOL(ownPixel(textures[0], 5, 5), redPixel, 6);
    EXPECT_COLOR_TOL(ownPixel(textures[1], 5, 5), greenPixel, 6);
    EXPECT_COLOR_TOL(ownPixel(textures[2], 31, 15), bluePixel, 6);
    ASSERT_EQ(uploadYuv(m_own.get(), textures[0], 32, 16, green), 0);
    EXPECT_COLOR_TOL(ownPixel(textures[0], 0, 0), greenPixel, 6);
    EXPECT_COLOR_TOL(ownPixel(textures[2], 0, 0), bluePixel, 6);

    int64_t large = 0;
    ASSERT_TRUE(m_own->CreateTexture(640, 360, 0, 0, &large));
    ASSERT_EQ(uploadYuv(m_own.get(), large, 640, 360, blue), 0);
    EXPECT_COLOR_TOL(ownPixel(large, 639, 359), bluePixel, 6);

    m_own->simulateDeviceLoss(0);
    ASSERT_TRUE(m_own->ResetDevice());
    // The kept frames came back through the new context's buffers
    EXPECT_COLOR_TOL(ownPixel(textures[1], 3, 3), greenPixel, 6);
    EXPECT_COLOR_TOL(ownPixel(large, 100, 100), bluePixel, 6);
    ASSERT_EQ(uploadYuv(m_own.get(), textures[1], 32, 16, red), 0);
    EXPECT_COLOR_TOL(ownPixel(textures[1], 3, 3), redPixel, 6);
}

// The read-back is handed to a consumer where it lies: the pixels PrepareRead read, the size
// of the texture, and nothing before a read
TEST_F(OwnRenderTest, TheReadBackIsSeenWithoutACopy)
{
    const int64_t picture = ownPicture(6, 4, argb(255, 10, 200, 30));
    int32_t w = 0;
    int32_t h = 0;
    EXPECT_EQ(m_own->ReadbackPixels(picture, &w, &h), nullptr) << "nothing read yet";
    ASSERT_TRUE(m_own->PrepareRead(picture));
    const uint8_t *pixels = m_own->ReadbackPixels(picture, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    // B, G, R, A bytes of the last pixel
    EXPECT_EQ(pixels[(3 * 6 + 5) * 4 + 0], 30);
    EXPECT_EQ(pixels[(3 * 6 + 5) * 4 + 1], 200);
    EXPECT_EQ(pixels[(3 * 6 + 5) * 4 + 2], 10);
    EXPECT_EQ(pixels[(3 * 6 + 5) * 4 + 3], 255);
    EXPECT_EQ(m_own->ReadbackPixels(0, &w, &h), nullptr);
    EXPECT_EQ(m_own->ReadbackPixels(picture, nullptr, &h), nullptr);
    EXPECT_EQ(m_own->ReadbackPixels(picture + 1000, &w, &h), nullptr);

    // A composed target read back into a queued frame of its size: the frame's read-back holds
    // the target's pixels, its own pixels stay
    int64_t target = 0;
    ASSERT_TRUE(m_own->CreateTexture(6, 4, 1, 1, &target));
    ASSERT_TRUE(ownDraw(picture, target, "TextureColor_2D_Tech"));
    const int64_t frame = ownPicture(6, 4, argb(255, 0, 0, 250));
    ASSERT_TRUE(m_own->PrepareReadFrom(target, frame));
    pixels = m_own->ReadbackPixels(frame, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 30);
    EXPECT_EQ(pixels[1], 200);
    EXPECT_EQ(pixels[2], 10);
    EXPECT_COLOR(ownPixel(frame, 1, 1), argb(255, 0, 0, 250));
    const int64_t smaller = ownPicture(3, 4, argb(255, 0, 0, 250));
    EXPECT_FALSE(m_own->PrepareReadFrom(target, smaller)) << "sizes differ";
    EXPECT_FALSE(m_own->PrepareReadFrom(target, 0));
}

// Frames of two consumers of one picture share its read-back; a later read of either gets
// storage of its own, so the other still sees the picture it was given
TEST_F(OwnRenderTest, ASharedReadBackIsOnePictureUntilEitherIsReadAgain)
{
    const int64_t first = ownPicture(4, 2, argb(255, 200, 10, 10));
    const int64_t second = ownPicture(4, 2, argb(255, 10, 10, 200));
    EXPECT_FALSE(m_own->ShareReadback(first, second)) << "nothing read yet";
    ASSERT_TRUE(m_own->PrepareRead(first));
    EXPECT_FALSE(m_own->ShareReadback(first, first));
    ASSERT_TRUE(m_own->ShareReadback(first, second));
    int32_t w = 0;
    int32_t h = 0;
    const uint8_t *one = m_own->ReadbackPixels(first, &w, &h);
    const uint8_t *other = m_own->ReadbackPixels(second, &w, &h);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one, other) << "the same pixels, not a copy";
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    // The first is read again (its own picture, now green): the second keeps the red one
    int64_t target = 0;
    ASSERT_TRUE(m_own->CreateTexture(4, 2, 1, 1, &target));
    ASSERT_TRUE(m_own->SetRenderTarget(RTK_TEXTURE, target));
    ASSERT_TRUE(m_own->ClearTarget(argb(255, 0, 220, 0)));
    ASSERT_TRUE(m_own->PrepareReadFrom(target, first));
    one = m_own->ReadbackPixels(first, &w, &h);
    other = m_own->ReadbackPixels(second, &w, &h);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(one, other);
    EXPECT_EQ(one[1], 220);
    EXPECT_EQ(other[2], 200);
    EXPECT_EQ(other[1], 10);
}

TEST_F(RenderTest, TwoRenderersOnOneThreadKeepTheirOwnContexts)
{
    const int64_t mine = makeSolid(2, 2, argb(255, 1, 2, 3));
    {
        CGLRender other;
        ASSERT_EQ(other.Initialize(0, 0, 0), 0);
        int64_t texture = 0;
        ASSERT_TRUE(other.CreateTexture(2, 2, 1, 1, &texture));
        ASSERT_TRUE(other.SetRenderTarget(RTK_TEXTURE, texture));
        ASSERT_TRUE(other.ClearTarget(argb(255, 9, 9, 9)));
    }
    const int64_t target = makeTarget(2, 2);
    ASSERT_TRUE(drawWhole(mine, target, "main", "TextureColor_2D_Tech"));
    EXPECT_COLOR(pixelAt(target, 1, 1), argb(255, 1, 2, 3));
}

TEST_F(OwnRenderTest, PicturesFromFilesAndResourcesAreKeyedAndComeBackAfterAReset)
{
    QTemporaryDir folder;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 255));
    image.setPixel(1, 1, qRgba(250, 100, 0, 255));
    const std::string path = (folder.path() + "/keyed.png").toStdString();
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
    int64_t file = 0;
    ASSERT_TRUE(m_own->CreateTextureFromFile(4, 4, path.c_str(), &file));
    EXPECT_EQ(m_own->GetTextureKind(file), 1);
    EXPECT_EQ(ownPixel(file, 0, 0), 0u) << "opaque black is the colour key";
    EXPECT_COLOR(ownPixel(file, 1, 1), argb(255, 250, 100, 0));
    EXPECT_FALSE(m_own->CreateTextureFromFile(4, 4, "/nonexistent.png", &file));

    // Built-in pictures, and one the host adds
    int64_t failed = 0;
    ASSERT_TRUE(m_own->LoadTextureFromResource(64, 64, nullptr, 218, &failed));
    int64_t audio = 0;
    ASSERT_TRUE(m_own->LoadTextureFromResource(32, 32, nullptr, 213, &audio));
    EXPECT_COLOR(ownPixel(audio, 0, 0), argb(255, 0xAD, 0xD8, 0xE6));
    int64_t watermark = 0;
    ASSERT_TRUE(m_own->LoadTextureFromResource(96, 54, nullptr, 217, &watermark));
    EXPECT_EQ(ownPixel(watermark, 2, 2) >> 24, 0u);
    int64_t unknown = 0;
    EXPECT_FALSE(m_own->LoadTextureFromResource(8, 8, nullptr, 4711, &unknown));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage handle(2, 2, QImage::Format_ARGB32);
    handle.fill(qRgba(0, 255, 255, 255));
    ASSERT_TRUE(handle.save(&buffer, "PNG"));
    CRenderResources::add(214, reinterpret_cast<const uint8_t *>(png.constData()), static_cast<size_t>(png.size()));
    int64_t added = 0;
    ASSERT_TRUE(m_own->LoadTextureFromResource(10, 10, nullptr, 214, &added));
    EXPECT_COLOR(ownPixel(added, 5, 5), argb(255, 0, 255, 255));

    m_own->simulateDeviceLoss(0);
    ASSERT_TRUE(m_own->ResetDevice());
    EXPECT_COLOR(ownPixel(file, 1, 1), argb(255, 250, 100, 0));
    EXPECT_COLOR(ownPixel(added, 5, 5), argb(255, 0, 255, 255)) << "loaded again from its resource";
    CRenderResources::remove(214);
}

// The frame rate's digits are built in: blue 0 to 9 (237, 228 ... 236) and red (247, 238 ... 246),
// each a lit segment pattern on a dark ground
TEST_F(OwnRenderTest, TheRateDigitsAreBuiltIn)
{
    const struct
    {
        int32_t id;
        bool blue;
        bool top, middle, lowerLeft;
    } cases[] = {
        {237, true, true, false, true},   // 0
        {228, true, false, false, false}, // 1
        {229, true, true, true, true},    // 2
        {234, true, true, false, false},  // 7
        {247, false, true, false, true},  // red 0
        {246, false, true, true, false},  // red 9
    };
    for (const auto &c : cases) {
        int64_t digit = 0;
        ASSERT_TRUE(m_own->LoadTextureFromResource(11, 20, nullptr, c.id, &digit)) << c.id;
        const uint32_t lit = c.blue ? argb(255, 32, 64, 255) : argb(255, 255, 32, 32);
        const uint32_t ground = argb(192, 0, 0, 0);
        EXPECT_COLOR(ownPixel(digit, 5, 2), c.top ? lit : ground) << c.id;
        EXPECT_COLOR(ownPixel(digit, 5, 10), c.middle ? lit : ground) << c.id;
        EXPECT_COLOR(ownPixel(digit, 2, 14), c.lowerLeft ? lit : ground) << c.id;
        EXPECT_COLOR(ownPixel(digit, 5, 5), ground) << "inside the digit: " << c.id;
    }
    int64_t none = 0;
    EXPECT_FALSE(m_own->LoadTextureFromResource(11, 20, nullptr, 250, &none)) << "no picture of that id";
}

TEST_F(OwnRenderTest, SurfacesAreRenderTargetsHandedOverByReference)
{
    const uint32_t pixels[4] = {argb(255, 1, 2, 3), argb(255, 4, 5, 6), argb(255, 7, 8, 9), argb(255, 10, 11, 12)};
    void *surface = nullptr;
    ASSERT_TRUE(m_own->CreateSurfaceFromPixels(2, 2, pixels, &surface));
    EXPECT_FALSE(m_own->CreateSurfaceFromPixels(0, 2, pixels, &surface));
    EXPECT_FALSE(m_own->ReleaseObject(nullptr));
    int dummy = 0;
    EXPECT_FALSE(m_own->ReleaseObject(&dummy));
    ASSERT_TRUE(m_own->SetRenderTarget(RTK_SURFACE, reinterpret_cast<intptr_t>(surface)));
    EXPECT_TRUE(m_own->ClearTarget(argb(255, 0, 0, 0)));
    // Another target drops the handed-over reference: the surface is gone
    int64_t texture = 0;
    ASSERT_TRUE(m_own->CreateTexture(2, 2, 1, 1, &texture));
    ASSERT_TRUE(m_own->SetRenderTarget(RTK_TEXTURE, texture));
    EXPECT_FALSE(m_own->ReleaseObject(surface));

    QTemporaryDir folder;
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(qRgb(9, 9, 9));
    const std::string path = (folder.path() + "/surface.bmp").toStdString();
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
    ASSERT_TRUE(m_own->CreateSurfaceFromFile(2, 2, path.c_str(), &surface));
    EXPECT_TRUE(m_own->ReleaseObject(surface));
    EXPECT_FALSE(m_own->CreateSurfaceFromFile(2, 2, "/nonexistent.bmp", &surface));
    EXPECT_TRUE(m_own->BeginScene());
    EXPECT_TRUE(m_own->EndScene());
    EXPECT_TRUE(m_own->EnableAlphaBlend(2));
    EXPECT_TRUE(m_own->SetBlendMode(7));
    EXPECT_TRUE(m_own->IsDirect3DRender());
    EXPECT_FALSE(m_own->SetDecodeDevice(nullptr));
}

// Targets drawn one after another in a frame are freed with their release. The software
// rasteriser holds a finished batch's framebuffer and textures until it takes that batch up again,
// and makes a new batch whenever drawing runs ahead of it: a frame switching between many targets
// without a wait grew its batches to one a target, and each idle one kept a whole picture.
TEST_F(OwnRenderTest, TargetsDrawnOneAfterAnotherLeaveNothingHeldOnceReleased)
{
    ASSERT_TRUE(m_own->softwareDevice()) << "the case is the software rasteriser's";
    constexpr int kTargets = 48;
    constexpr int32_t kSide = 1024;
    constexpr size_t kPicture = size_t(kSide) * kSide * 4;
    const int64_t picture = ownPicture(256, 256, argb(255, 200, 100, 50));
    int64_t idle = 0;
    ASSERT_TRUE(m_own->CreateTexture(64, 64, 1, 1, &idle));
    const auto idleFrame = [&] {
        ASSERT_TRUE(m_own->SetRenderTarget(RTK_TEXTURE, idle));
        ASSERT_TRUE(m_own->ClearTarget(argb(255, 0, 0, 0)));
        glFinish();
    };
    idleFrame();
    int64_t counted = 0;
    int64_t chains = 0;
    m_own->ObjectCounts(&counted, &chains);
    const size_t before = liveHeapBytes();

    std::vector<int64_t> targets(kTargets);
    for (int64_t &target : targets)
        ASSERT_TRUE(m_own->CreateTexture(kSide, kSide, 1, 1, &target));
    for (int frame = 0; frame < 3; ++frame) {
        for (int64_t target : targets) {
            ASSERT_TRUE(m_own->SetRenderTarget(RTK_TEXTURE, target));
            ASSERT_TRUE(m_own->ClearTarget(argb(255, 0, 0, 80 * frame)));
            ASSERT_TRUE(ownDraw(picture, target, "TextureColor_2D_Tech"));
        }
        glFinish();
    }
    EXPECT_COLOR(ownPixel(targets.back(), 10, 10), argb(255, 200, 100, 50));
    for (int64_t target : targets)
        m_own->ReleaseTexture(target);
    for (int frame = 0; frame < 3; ++frame)
        idleFrame();

    int64_t left = 0;
    m_own->ObjectCounts(&left, &chains);
    EXPECT_EQ(left, counted);
    // A few batches may still hold their last target; one a target is what the rasteriser kept
    const size_t after = liveHeapBytes();
    EXPECT_LT(after, before + 6 * kPicture) << "held after the release: " << (after - before) / kPicture
                                            << " pictures of " << kTargets;
}
