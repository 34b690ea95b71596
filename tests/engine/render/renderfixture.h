#pragma once

#include "engine/render/cglrender.h"
#include "engine/render/itemdrawparams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AVFrame;

// One headless renderer for a whole test program (llvmpipe is slow to start), with helpers that
// make small textures, draw them and read pixels back.
class RenderTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static CGLRender *render();

protected:
    void SetUp() override;
    void TearDown() override;

    // A plain BGRA texture (format 1) of w x h filled with the pixels (0xAARRGGBB, row by row).
    int64_t makeTexture(int32_t w, int32_t h, const std::vector<uint32_t> &pixels);
    int64_t makeSolid(int32_t w, int32_t h, uint32_t argb);
    // A render-target texture cleared to the colour.
    int64_t makeTarget(int32_t w, int32_t h, uint32_t clear = 0x00000000u);
    // Reads a texture back as 0xAARRGGBB pixels, top row first.
    std::vector<uint32_t> readPixels(int64_t texture);
    uint32_t pixelAt(int64_t texture, int32_t x, int32_t y);
    // Draws the whole texture over the whole target with effect and technique (and look).
    bool drawWhole(int64_t texture, int64_t target, const char *effect, const char *technique,
                   const ItemDrawParams *look = nullptr, const struct EffectParamMap *parameters = nullptr);
    static PointRect rect(double x0, double y0, double x1, double y1);
    void track(int64_t texture) { m_textures.push_back(texture); }

    std::vector<int64_t> m_textures;
};

// |a - b| <= tolerance in every channel.
::testing::AssertionResult colorNear(uint32_t actual, uint32_t expected, int tolerance = 2);
#define EXPECT_COLOR(actual, expected) EXPECT_TRUE(colorNear((actual), (expected)))
#define EXPECT_COLOR_TOL(actual, expected, tol) EXPECT_TRUE(colorNear((actual), (expected), (tol)))

uint32_t argb(int a, int r, int g, int b);
// A frame with its own buffers.
AVFrame *makeFrame(int pixelFormat, int32_t w, int32_t h);
