#include "renderfixture.h"

#include "engine/core/cengineflags.h"
#include "engine/render/cglfont.h"
#include "engine/render/effectparammap.h"

#include <QImage>
#include <QTemporaryDir>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
int drawByte(double v)
{
    return static_cast<int>(std::lround(std::min(255.0, std::max(0.0, v * 255.0))));
}

// The look's colour step: brightness, saturation, contrast (each 0.5 neutral).
void drawChroma(const double in[3], double bright, double saturation, double contrast, double out[3])
{
    const double grey = 0.2125 * in[0] + 0.7154 * in[1] + 0.0721 * in[2];
    for (int i = 0; i < 3; ++i) {
        const double scaled = in[i] * 2.0 * bright;
        const double s = grey + (scaled - grey) * 2.0 * saturation;
        out[i] = 0.5 + (s - 0.5) * 2.0 * contrast;
    }
}

const uint32_t quadrantColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

// A picture whose quadrants are red, green (top right), blue (bottom left) and white.
std::vector<uint32_t> quadrantPicture(int size)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[static_cast<size_t>(y * size + x)] = quadrantColours[(y >= size / 2 ? 2 : 0) + (x >= size / 2 ? 1 : 0)];
    return pixels;
}
} // namespace

class DrawTest : public RenderTest
{
protected:
    // Draws the picture with the look over a cleared w x h target; blending off shows what the
    // shader wrote, alpha included.
    std::vector<uint32_t> drawLook(int64_t picture, int32_t w, int32_t h, const ItemDrawParams &look, bool blend = false,
                                   uint32_t clear = 0)
    {
        const int64_t target = makeTarget(w, h, clear);
        render()->SetAlphaBlend(blend ? 1 : 0);
        EXPECT_TRUE(drawWhole(picture, target, "main", "auto", &look));
        render()->SetAlphaBlend(1);
        return readPixels(target);
    }
};

TEST_F(DrawTest, TheLookChoosesTheCheapestTechnique)
{
    struct Case
    {
        const char *name;
        void (*change)(ItemDrawParams &);
        int32_t drawMode;
        const char *technique;
    };
    const Case cases[] = {
        {"neutral", [](ItemDrawParams &) {}, 1, "TextureColor_2D_Tech"},
        {"neutral in 3-D", [](ItemDrawParams &) {}, 2, "TextureColor_3D_Tech"},
        {"half alpha", [](ItemDrawParams &l) { l.alpha = 0.5f; }, 1, "EffectLow_2D_Tech"},
        {"brighter", [](ItemDrawParams &l) { l.bright = 0.2f; }, 1, "EffectLow_2D_Tech"},
        {"HDR to SDR", [](ItemDrawParams &l) { l.presetLook = 1; }, 1, "EffectLow_2D_Tech"},
        {"range expansion", [](ItemDrawParams &l) { l.rangeExpansion = 1; }, 1, "EffectLow_2D_Tech"},
        {"no file alpha", [](ItemDrawParams &l) { l.fileAlpha = 0; }, 1, "EffectMiddle_2D_Tech"},
        {"feather", [](ItemDrawParams &l) { l.feather = 0.2f; }, 2, "EffectMiddle_3D_Tech"},
        {"left clip", [](ItemDrawParams &l) { l.leftClip = 10.0f; }, 1, "EffectHigh_2D_Tech"},
        {"mirror", [](ItemDrawParams &l) { l.horMirror = 1; }, 1, "EffectHigh_2D_Tech"},
        {"matte", [](ItemDrawParams &l) { l.matteOn = 1; }, 1, "EffectHigh_2D_Tech"},
        {"cover without texture", [](ItemDrawParams &l) { l.coverOn = 1; }, 1, "EffectHigh_2D_Tech"},
        {"rounded corners", [](ItemDrawParams &l) { l.circleCorner = 0.3f; }, 1, "EffectHigh_2D_Tech"},
        {"dark compensation", [](ItemDrawParams &l) { l.darkCompensateOn = 1; }, 2, "EffectHigh_3D_Tech"},
        {"four-point", [](ItemDrawParams &l) { l.fourPoint = 1; }, 1, "EffectHigh_2D_Tech"},
    };
    const int64_t picture = makeSolid(20, 20, argb(255, 10, 20, 30));
    const int64_t target = makeTarget(20, 20);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ItemDrawParams look;
        c.change(look);
        render()->SetDrawMode(c.drawMode);
        ASSERT_TRUE(drawWhole(picture, target, "main", "auto", &look));
        EXPECT_EQ(render()->lastTechnique(), c.technique);
    }
}

TEST_F(DrawTest, AlphaBlendsOverTheTargetOrCopiesWhenBlendingIsOff)
{
    const int64_t picture = makeSolid(4, 4, argb(255, 255, 0, 0));
    ItemDrawParams look;
    look.alpha = 0.5f;
    // Colour and alpha are blended alike: alpha 0.5 x 0.5 + 1 x 0.5
    for (uint32_t p : drawLook(picture, 4, 4, look, true, argb(255, 0, 0, 255)))
        EXPECT_COLOR(p, argb(191, 128, 0, 127));
    for (uint32_t p : drawLook(picture, 4, 4, look, false, argb(255, 0, 0, 255)))
        EXPECT_COLOR(p, argb(128, 255, 0, 0));
    // The picture's own alpha counts when file alpha is on, and not otherwise
    const int64_t half = makeSolid(4, 4, argb(100, 0, 255, 0));
    ItemDrawParams opaque;
    for (uint32_t p : drawLook(half, 4, 4, opaque))
        EXPECT_COLOR(p, argb(100, 0, 255, 0));
    opaque.fileAlpha = 0;
    for (uint32_t p : drawLook(half, 4, 4, opaque))
        EXPECT_COLOR(p, argb(255, 0, 255, 0));
}

TEST_F(DrawTest, BrightnessContrastSaturationRangeAndDarkCompensation)
{
    const double colour[3] = {200 / 255.0, 100 / 255.0, 50 / 255.0};
    const int64_t picture = makeSolid(4, 4, argb(255, 200, 100, 50));
    struct Case
    {
        const char *name;
        float bright, contrast, saturation;
        int preset;
    };
    const Case cases[] = {{"neutral values", 0, 0, 0, 0},
                          {"brighter, flatter, richer", 0.2f, -0.3f, 0.5f, 0},
                          {"darker, harder, greyer", -0.4f, 0.6f, -0.8f, 0},
                          {"HDR to SDR replaces the values", -1.0f, -1.0f, -1.0f, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ItemDrawParams look;
        look.bright = c.bright;
        look.contrast = c.contrast;
        look.saturation = c.saturation;
        look.presetLook = c.preset;
        look.alpha = 0.8f;
        const double b = (c.preset ? 0.08 : c.bright) * 0.5 + 0.5;
        const double k = (c.preset ? 0.5 : c.contrast) * 0.5 + 0.5;
        const double s = (c.preset ? 0.6 : c.saturation) * 0.5 + 0.5;
        double out[3];
        drawChroma(colour, b, s, k, out);
        const uint32_t expected = argb(204, drawByte(out[0]), drawByte(out[1]), drawByte(out[2]));
        for (uint32_t p : drawLook(picture, 4, 4, look))
            EXPECT_COLOR(p, expected);
    }

    // Limited range is stretched to full range
    std::vector<uint32_t> ramp = {argb(255, 16, 16, 16), argb(255, 235, 235, 235), argb(255, 126, 126, 126),
                                  argb(255, 16, 235, 126)};
    const int64_t limited = makeTexture(4, 1, ramp);
    ItemDrawParams expand;
    expand.rangeExpansion = 1;
    const std::vector<uint32_t> expanded = drawLook(limited, 4, 1, expand);
    EXPECT_COLOR(expanded[0], argb(255, 0, 0, 0));
    EXPECT_COLOR(expanded[1], argb(255, 255, 255, 255));
    EXPECT_COLOR(expanded[2], argb(255, 128, 128, 128));
    EXPECT_COLOR(expanded[3], argb(255, 0, 255, 128));

    // Black-level lift: c (1 - k c) + k c
    const int64_t dark = makeSolid(2, 2, argb(255, 51, 102, 153));
    ItemDrawParams lift;
    lift.darkCompensateOn = 1;
    lift.darkCompensateColor = argb(255, 128, 51, 255);
    const double c[3] = {0.2, 0.4, 0.6};
    const double kc[3] = {128 / 255.0, 0.2, 1.0};
    uint32_t lifted = 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const double v = c[i] * (1 - kc[i] * c[i]) + kc[i] * c[i];
        lifted |= static_cast<uint32_t>(drawByte(v)) << (16 - 8 * i);
    }
    for (uint32_t p : drawLook(dark, 2, 2, lift))
        EXPECT_COLOR(p, lifted);
}

TEST_F(DrawTest, ClipsCutTheMarginsOrStretchTheRest)
{
    const int64_t picture = makeSolid(8, 8, argb(255, 255, 255, 0));
    struct Case
    {
        float left, right, up, down;
    };
    for (const Case &c : {Case{2, 0, 0, 0}, Case{0, 3, 0, 0}, Case{0, 0, 1, 0}, Case{1, 1, 2, 2}}) {
        ItemDrawParams look;
        look.leftClip = c.left;
        look.rightClip = c.right;
        look.upClip = c.up;
        look.downClip = c.down;
        const std::vector<uint32_t> p = drawLook(picture, 8, 8, look);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool kept = x >= c.left && x < 8 - c.right && y >= c.up && y < 8 - c.down;
                EXPECT_EQ(p[static_cast<size_t>(y * 8 + x)] >> 24, kept ? 255u : 0u) << x << "," << y;
            }
    }
    // Stretched: the right half (green) of a red and green picture fills the area
    std::vector<uint32_t> halves(64);
    for (int i = 0; i < 64; ++i)
        halves[static_cast<size_t>(i)] = (i % 8) < 4 ? argb(255, 255, 0, 0) : argb(255, 0, 255, 0);
    const int64_t twoColours = makeTexture(8, 8, halves);
    ItemDrawParams stretch;
    stretch.leftClip = 4;
    stretch.clipStretch = 1;
    const std::vector<uint32_t> p = drawLook(twoColours, 8, 8, stretch);
    for (int y = 0; y < 8; ++y)
        for (int x = 1; x < 8; ++x)
            EXPECT_COLOR(p[static_cast<size_t>(y * 8 + x)], argb(255, 0, 255, 0)) << x << "," << y;
}

TEST_F(DrawTest, FeatheredEdgesAndRoundedCorners)
{
    const int64_t picture = makeSolid(8, 8, argb(255, 255, 255, 255));
    ItemDrawParams feather;
    feather.feather = 0.5f;
    const std::vector<uint32_t> p = drawLook(picture, 8, 8, feather);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const double tx = (x + 0.5) / 8;
            const double ty = (y + 0.5) / 8;
            const double e = 0.25;
            const double a = std::sin(std::min((0.5 - std::fabs(tx - 0.5)) / e, 1.0) * M_PI / 2) *
                             std::sin(std::min((0.5 - std::fabs(ty - 0.5)) / e, 1.0) * M_PI / 2);
            EXPECT_NEAR(static_cast<int>(p[static_cast<size_t>(y * 8 + x)] >> 24), drawByte(a), 2) << x << "," << y;
        }

    // Corners of radius a quarter of the shorter side: the very corners go, the rest stays
    const int64_t big = makeSolid(16, 16, argb(255, 255, 255, 255));
    ItemDrawParams round;
    round.circleCorner = 1.0f;
    const std::vector<uint32_t> r = drawLook(big, 16, 16, round);
    auto alphaAt = [&r](int x, int y) { return r[static_cast<size_t>(y * 16 + x)] >> 24; };
    EXPECT_EQ(alphaAt(0, 0), 0u);
    EXPECT_EQ(alphaAt(15, 0), 0u);
    EXPECT_EQ(alphaAt(0, 15), 0u);
    EXPECT_EQ(alphaAt(15, 15), 0u);
    EXPECT_EQ(alphaAt(1, 0), 0u);
    EXPECT_EQ(alphaAt(2, 2), 255u);
    EXPECT_EQ(alphaAt(8, 0), 255u);
    EXPECT_EQ(alphaAt(0, 8), 255u);
    EXPECT_EQ(alphaAt(8, 8), 255u);
}

TEST_F(DrawTest, MirrorsMapsAndFourPointMapping)
{
    const int64_t picture = makeTexture(4, 4, quadrantPicture(4));
    struct Case
    {
        int hor, ver;
        int topLeft;
    };
    for (const Case &c : {Case{1, 0, 1}, Case{0, 1, 2}, Case{1, 1, 3}}) {
        ItemDrawParams look;
        look.horMirror = c.hor;
        look.verMirror = c.ver;
        const std::vector<uint32_t> p = drawLook(picture, 4, 4, look);
        EXPECT_COLOR(p[0], quadrantColours[c.topLeft]);
        EXPECT_COLOR(p[15], quadrantColours[3 - c.topLeft]);
    }

    // A coordinate map sending every pixel to the top-right quadrant
    AVFrame *map = av_frame_alloc();
    map->format = AV_PIX_FMT_NONE;
    map->width = 2;
    map->height = 2;
    map->buf[0] = av_buffer_alloc(32);
    map->data[0] = map->buf[0]->data;
    map->linesize[0] = 16;
    for (int i = 0; i < 4; ++i) {
        const float uv[2] = {0.875f, 0.125f};
        std::memcpy(map->data[0] + 8 * i, uv, 8);
    }
    int64_t mapId = 0;
    ASSERT_TRUE(render()->CreateTexture(2, 2, 0, 0, &mapId));
    track(mapId);
    ASSERT_EQ(render()->UploadFrame(map, 0, RenderTiming{0, 0, 0}, mapId), 0);
    av_frame_free(&map);
    ItemDrawParams mapped;
    mapped.mapOn = 1;
    mapped.mapTexture = mapId;
    for (uint32_t p : drawLook(picture, 4, 4, mapped))
        EXPECT_COLOR(p, quadrantColours[1]);

    // Four-point mapping with the source corners swapped left for right mirrors the picture
    ItemDrawParams fourPoint;
    fourPoint.fourPoint = 1;
    fourPoint.sourceWidth = 4;
    fourPoint.sourceHeight = 4;
    const int64_t target = makeTarget(4, 4);
    render()->SetAlphaBlend(0);
    DrawDescription description{"main", "auto", &fourPoint, nullptr};
    const PointRect swapped{{{4, 0}, {0, 0}, {4, 4}, {0, 4}}};
    ASSERT_TRUE(render()->DrawTexture(picture, swapped, rect(0, 0, 4, 4), description));
    render()->SetAlphaBlend(1);
    const std::vector<uint32_t> p = readPixels(target);
    EXPECT_COLOR(p[0], quadrantColours[1]);
    EXPECT_COLOR(p[3], quadrantColours[0]);
    EXPECT_COLOR(p[12], quadrantColours[3]);
    EXPECT_COLOR(p[15], quadrantColours[2]);
}

TEST_F(DrawTest, MatteCoverAndTheProjectorWarpGrid)
{
    std::vector<uint32_t> pixels(16);
    for (int i = 0; i < 16; ++i)
        pixels[static_cast<size_t>(i)] = (i % 4) < 2 ? argb(255, 10, 200, 10) : argb(255, 200, 10, 10);
    const int64_t picture = makeTexture(4, 4, pixels);
    ItemDrawParams matte;
    matte.matteOn = 1;
    matte.matteColor = argb(255, 10, 200, 10);
    matte.matteRange = 0.2f;
    const std::vector<uint32_t> keyed = drawLook(picture, 4, 4, matte);
    EXPECT_EQ(keyed[0] >> 24, 0u);
    EXPECT_EQ(keyed[1] >> 24, 0u);
    EXPECT_EQ(keyed[3] >> 24, 255u);

    // Cover mask: colours multiplied, alpha by the mask's (or its inverse)
    const int64_t white = makeSolid(4, 4, argb(255, 255, 255, 255));
    const int64_t mask = makeSolid(4, 4, argb(128, 255, 128, 64));
    ItemDrawParams cover;
    cover.coverOn = 1;
    cover.coverTexture = mask;
    for (uint32_t p : drawLook(white, 4, 4, cover))
        EXPECT_COLOR(p, argb(128, 255, 128, 64));
    cover.coverReverse = 1;
    for (uint32_t p : drawLook(white, 4, 4, cover))
        EXPECT_COLOR(p, argb(127, 255, 128, 64));

    // An even grid draws the picture over the destination; a squeezed one only its left half
    std::vector<float> grid(129 * 129 * 2);
    for (int n = 0; n < 129; ++n)
        for (int m = 0; m < 129; ++m) {
            grid[static_cast<size_t>((n * 129 + m) * 2)] = m / 128.0f;
            grid[static_cast<size_t>((n * 129 + m) * 2 + 1)] = n / 128.0f;
        }
    const int64_t quadrants = makeTexture(8, 8, quadrantPicture(8));
    ItemDrawParams warp;
    warp.deformationOn = 1;
    warp.deformationGrid = grid.data();
    std::vector<uint32_t> p = drawLook(quadrants, 8, 8, warp, true);
    EXPECT_EQ(render()->lastTechnique(), "TextureColor_Projector_2D_Tech");
    EXPECT_COLOR(p[1 * 8 + 1], quadrantColours[0]);
    EXPECT_COLOR(p[1 * 8 + 6], quadrantColours[1]);
    EXPECT_COLOR(p[6 * 8 + 1], quadrantColours[2]);
    EXPECT_COLOR(p[6 * 8 + 6], quadrantColours[3]);
    for (size_t i = 0; i < grid.size(); i += 2)
        grid[i] *= 0.5f;
    p = drawLook(quadrants, 8, 8, warp, true, argb(255, 0, 0, 0));
    EXPECT_COLOR(p[1 * 8 + 0], quadrantColours[0]);
    EXPECT_COLOR(p[1 * 8 + 3], quadrantColours[1]);
    EXPECT_COLOR(p[1 * 8 + 6], argb(255, 0, 0, 0));
    EXPECT_COLOR(p[6 * 8 + 7], argb(255, 0, 0, 0));
}

TEST_F(DrawTest, RatioModesDrawBarsOrShowThePictureAtItsOwnSize)
{
    const int64_t picture = makeSolid(8, 8, argb(255, 255, 0, 0));
    // 16:9 in a square: bars above and below, the picture 9/16 of the height
    ItemDrawParams keep;
    keep.ratioMode = 1;
    keep.aspect = 16.0f / 9.0f;
    keep.barColor = argb(255, 0, 0, 255);
    const std::vector<uint32_t> p = drawLook(picture, 32, 32, keep, true, argb(255, 255, 255, 255));
    for (int y : {0, 3, 6, 25, 28, 31})
        EXPECT_COLOR(p[static_cast<size_t>(y * 32 + 16)], argb(255, 0, 0, 255)) << y;
    for (int y : {8, 16, 23})
        EXPECT_COLOR(p[static_cast<size_t>(y * 32 + 16)], argb(255, 255, 0, 0)) << y;
    keep.noBars = 1;
    const std::vector<uint32_t> bare = drawLook(picture, 32, 32, keep, true, argb(255, 255, 255, 255));
    EXPECT_COLOR(bare[16], argb(255, 255, 255, 255));
    EXPECT_COLOR(bare[16 * 32 + 16], argb(255, 255, 0, 0));
    // Too wide a destination: bars left and right
    keep.noBars = 0;
    keep.aspect = 0.5f;
    const std::vector<uint32_t> tall = drawLook(picture, 16, 8, keep, true, argb(255, 255, 255, 255));
    EXPECT_COLOR(tall[4 * 16 + 1], argb(255, 0, 0, 255));
    EXPECT_COLOR(tall[4 * 16 + 8], argb(255, 255, 0, 0));
    EXPECT_COLOR(tall[4 * 16 + 14], argb(255, 0, 0, 255));

    // Native size: the middle of a larger picture, or a smaller one centred
    std::vector<uint32_t> ramp(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ramp[static_cast<size_t>(y * 8 + x)] = argb(255, x * 30, y * 30, 0);
    const int64_t large = makeTexture(8, 8, ramp);
    ItemDrawParams native;
    native.ratioMode = 2;
    const std::vector<uint32_t> middle = drawLook(large, 4, 4, native);
    EXPECT_COLOR(middle[0], argb(255, 60, 60, 0));
    EXPECT_COLOR(middle[3], argb(255, 150, 60, 0));
    EXPECT_COLOR(middle[15], argb(255, 150, 150, 0));
    const int64_t small = makeTexture(4, 4, quadrantPicture(4));
    const std::vector<uint32_t> centred = drawLook(small, 8, 8, native);
    EXPECT_EQ(centred[1 * 8 + 1] >> 24, 0u);
    EXPECT_COLOR(centred[2 * 8 + 2], quadrantColours[0]);
    EXPECT_COLOR(centred[5 * 8 + 5], quadrantColours[3]);
    EXPECT_EQ(centred[6 * 8 + 6] >> 24, 0u);
}

TEST_F(DrawTest, SourceQuadsCameraSpaceAndTheDrawCounter)
{
    const int64_t picture = makeTexture(4, 4, quadrantPicture(4));
    // The right half only
    const int64_t half = makeTarget(2, 4);
    DrawDescription copy{"main", "TextureColor_2D_Tech", nullptr, nullptr};
    const int32_t before = CEngineFlags::drawCounter.load();
    ASSERT_TRUE(render()->DrawTexture(picture, rect(2, 0, 4, 4), rect(0, 0, 2, 4), copy));
    EXPECT_EQ(CEngineFlags::drawCounter.load(), before + 1);
    std::vector<uint32_t> p = readPixels(half);
    EXPECT_COLOR(p[0], quadrantColours[1]);
    EXPECT_COLOR(p[7], quadrantColours[3]);

    // Camera space: a quad of height 2 at distance 1 with a right-angle field of view fills
    // the target, world up at the top
    const int64_t target = makeTarget(8, 8);
    render()->SetDrawMode(2);
    RenderCamera camera{{0, 0, -1}, {0, 0, 0}, {0, 1, 0}, static_cast<float>(M_PI / 2), 1.0f, 0.1f, 10.0f};
    ASSERT_TRUE(render()->SetViewTransform(camera));
    DrawDescription threeD{"main", "TextureColor_3D_Tech", nullptr, nullptr};
    const PointRect world{{{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};
    ASSERT_TRUE(render()->DrawTexture(picture, PointRect{}, world, threeD));
    render()->SetDrawMode(1);
    p = readPixels(target);
    EXPECT_COLOR(p[1 * 8 + 1], quadrantColours[0]);
    EXPECT_COLOR(p[1 * 8 + 6], quadrantColours[1]);
    EXPECT_COLOR(p[6 * 8 + 1], quadrantColours[2]);
    EXPECT_COLOR(p[6 * 8 + 6], quadrantColours[3]);
}

TEST_F(DrawTest, FailedDrawsLeaveTheTargetAlone)
{
    const int64_t picture = makeSolid(2, 2, argb(255, 255, 0, 0));
    const int64_t target = makeTarget(2, 2, argb(255, 0, 0, 255));
    int64_t empty = 0;
    ASSERT_TRUE(render()->CreateTexture(2, 2, 0, 0, &empty));
    track(empty);
    const PointRect whole = rect(0, 0, 2, 2);
    const int32_t before = CEngineFlags::drawCounter.load();
    EXPECT_FALSE(render()->DrawTexture(picture, PointRect{}, whole, DrawDescription{"main", "auto", nullptr, nullptr}));
    EXPECT_FALSE(render()->DrawTexture(picture, PointRect{}, whole, DrawDescription{"NoSuchEffect", "main", nullptr, nullptr}));
    EXPECT_FALSE(render()->DrawTexture(picture, PointRect{}, whole, DrawDescription{nullptr, "main", nullptr, nullptr}));
    EXPECT_FALSE(render()->DrawTexture(empty, PointRect{}, whole, DrawDescription{"main", "TextureColor_2D_Tech", nullptr, nullptr}));
    // Draws of known textures are counted; a description without names is no request at all
    EXPECT_EQ(CEngineFlags::drawCounter.load(), before + 3);
    EXPECT_FALSE(render()->DrawTexture(98765, PointRect{}, whole, DrawDescription{"main", "TextureColor_2D_Tech", nullptr, nullptr}));
    EXPECT_EQ(CEngineFlags::drawCounter.load(), before + 3);
    for (uint32_t p : readPixels(target))
        EXPECT_COLOR(p, argb(255, 0, 0, 255));
}

TEST_F(DrawTest, FilledQuadsOutlinesAndPolylines)
{
    const int64_t target = makeTarget(12, 8, argb(255, 0, 0, 0));
    ASSERT_TRUE(render()->DrawQuad(rect(1, 1, 4, 3), QuadStyle{argb(255, 0, 255, 0), 0, 3}));
    std::vector<uint32_t> p = readPixels(target);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
            EXPECT_COLOR(p[static_cast<size_t>(y * 12 + x)], inside ? argb(255, 0, 255, 0) : argb(255, 0, 0, 0))
                << x << "," << y;
        }

    // An upright outline from (0, 0) to (10, 6) runs through x 0 and 9 and y 0 and 5
    ASSERT_TRUE(render()->ClearTarget(argb(255, 0, 0, 0)));
    ASSERT_TRUE(render()->DrawQuad(rect(0, 0, 10, 6), QuadStyle{argb(255, 255, 0, 0), 1, 1}));
    p = readPixels(target);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool onLine = ((x == 0 || x == 9) && y <= 5) || ((y == 0 || y == 5) && x <= 9);
            EXPECT_COLOR(p[static_cast<size_t>(y * 12 + x)], onLine ? argb(255, 255, 0, 0) : argb(255, 0, 0, 0))
                << x << "," << y;
        }
    // The patterned line leaves gaps; other kinds draw nothing
    ASSERT_TRUE(render()->ClearTarget(argb(255, 0, 0, 0)));
    ASSERT_TRUE(render()->DrawQuad(rect(0, 0, 10, 6), QuadStyle{argb(255, 255, 0, 0), 1, 2}));
    EXPECT_TRUE(render()->DrawQuad(rect(0, 0, 10, 6), QuadStyle{argb(255, 0, 0, 255), 1, 7}));
    p = readPixels(target);
    int lit = 0;
    for (int x = 0; x <= 9; ++x)
        lit += p[static_cast<size_t>(x)] == argb(255, 255, 0, 0) ? 1 : 0;
    EXPECT_GT(lit, 2);
    EXPECT_LT(lit, 10);
    EXPECT_EQ(std::count(p.begin(), p.end(), argb(255, 0, 0, 255)), 0);

    // A polyline through (1, 1), (6, 1) and (6, 4)
    ASSERT_TRUE(render()->ClearTarget(argb(255, 0, 0, 0)));
    const PointD points[3] = {{1, 1}, {6, 1}, {6, 4}};
    ASSERT_TRUE(render()->DrawPolyline(points, 3, LineStyle{argb(255, 255, 255, 0), 1}));
    EXPECT_FALSE(render()->DrawPolyline(nullptr, 3, LineStyle{0, 1}));
    p = readPixels(target);
    for (int x = 1; x <= 6; ++x)
        EXPECT_COLOR(p[static_cast<size_t>(12 + x)], argb(255, 255, 255, 0)) << x;
    for (int y = 1; y <= 4; ++y)
        EXPECT_COLOR(p[static_cast<size_t>(y * 12 + 6)], argb(255, 255, 255, 0)) << y;
    EXPECT_COLOR(p[3 * 12 + 3], argb(255, 0, 0, 0));
}

TEST_F(DrawTest, TextIsCentredOnOneLine)
{
    int64_t font = 0;
    ASSERT_TRUE(render()->CreateFont(u"Liberation Sans", 16, &font));
    const int64_t target = makeTarget(64, 24, argb(255, 0, 0, 0));
    ASSERT_TRUE(render()->DrawText(font, u"Hi", TextStyle{argb(255, 255, 255, 255), rect(0, 0, 64, 24)}));
    const std::vector<uint32_t> p = readPixels(target);
    int left = 64, right = -1, top = 24, bottom = -1;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x)
            if ((p[static_cast<size_t>(y * 64 + x)] & 0xFF) > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "text was drawn";
    EXPECT_NEAR((left + right) / 2.0, 32.0, 3.0);
    EXPECT_NEAR((top + bottom) / 2.0, 12.0, 4.0);
    EXPECT_GT(right - left, 6);
    EXPECT_LT(right - left, 40);
    // Other colours and the clip rectangle
    ASSERT_TRUE(render()->ClearTarget(argb(255, 0, 0, 0)));
    ASSERT_TRUE(render()->DrawText(font, u"中文", TextStyle{argb(255, 255, 0, 0), rect(0, 0, 32, 24)}));
    const std::vector<uint32_t> q = readPixels(target);
    for (int y = 0; y < 24; ++y)
        for (int x = 32; x < 64; ++x)
            EXPECT_COLOR(q[static_cast<size_t>(y * 64 + x)], argb(255, 0, 0, 0));
    EXPECT_FALSE(render()->DrawText(0, u"x", TextStyle{0, rect(0, 0, 4, 4)}));
    EXPECT_FALSE(render()->DrawText(font, nullptr, TextStyle{0, rect(0, 0, 4, 4)}));
    EXPECT_FALSE(render()->DrawText(4242, u"x", TextStyle{0, rect(0, 0, 4, 4)}));
    EXPECT_FALSE(render()->ReleaseFont(0));
    EXPECT_TRUE(render()->ReleaseFont(font));
    EXPECT_TRUE(render()->ReleaseFont(font));
    EXPECT_FALSE(render()->DrawText(font, u"x", TextStyle{0, rect(0, 0, 4, 4)}));
}

// Opaque pictures are drawn without blending: the layers must come out as blending gives them.
// Each layer is drawn once as uploaded and once as a copy (the same texels, of unknown alpha).
TEST_F(DrawTest, OpaqueLayersComposeToThePixelsBlendingGives)
{
    constexpr int32_t w = 96;
    constexpr int32_t h = 80;
    std::vector<uint32_t> pattern(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pattern[static_cast<size_t>(y * w + x)] = argb(255, (x * 7 + y) & 0xFF, (y * 13) & 0xFF, (x * y) & 0xFF);
    std::vector<int64_t> layers = {makeTexture(w, h, pattern), makeSolid(w, h, argb(255, 200, 10, 40))};
    // Frames of a video, converted on the CPU and by the shader
    for (int cpu : {1, 0}) {
        render()->setCpuColourConversion(cpu);
        AVFrame *frame = makeFrame(AV_PIX_FMT_YUV420P, w, h);
        ASSERT_NE(frame, nullptr);
        for (int p = 0; p < 3; ++p)
            for (int32_t y = 0; y < (p ? h / 2 : h); ++y)
                for (int32_t x = 0; x < (p ? w / 2 : w); ++x)
                    frame->data[p][y * frame->linesize[p] + x] = static_cast<uint8_t>(16 + (x * 3 + y * (p + 1)) % 220);
        int64_t video = 0;
        ASSERT_TRUE(render()->CreateTexture(w, h, 0, 0, &video));
        track(video);
        ASSERT_EQ(render()->UploadFrame(frame, 0, RenderTiming{0, 40, 0}, video), 0);
        av_frame_free(&frame);
        layers.push_back(video);
    }
    render()->setCpuColourConversion(-1);
    std::vector<int64_t> copies;
    for (int64_t layer : layers) {
        int64_t copy = 0;
        ASSERT_TRUE(render()->CreateTexture(w, h, 0, 0, &copy));
        track(copy);
        ASSERT_TRUE(render()->CopyTexture(layer, copy));
        copies.push_back(copy);
    }
    const PointRect places[] = {rect(0, 0, w, h), rect(20, 30, 20 + w, 30 + h), rect(40, 50, 40 + w, 50 + h),
                                rect(-10, 60, w - 10, 60 + h)};
    const uint32_t background = argb(255, 30, 60, 90);
    for (int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        render()->SetDrawMode(mode);
        std::vector<uint32_t> composed[2];
        for (int pass = 0; pass < 2; ++pass) {
            const int64_t target = makeTarget(128, 128, background);
            ASSERT_TRUE(render()->SetRenderTarget(RTK_TEXTURE, target));
            const DrawDescription description{"main", mode == 1 ? "TextureColor_2D_Tech" : "TextureColor_3D_Tech",
                                              nullptr, nullptr};
            for (size_t i = 0; i < layers.size(); ++i)
                ASSERT_TRUE(render()->DrawTexture((pass == 0 ? layers : copies)[i], PointRect{}, places[i], description));
            composed[pass] = readPixels(target);
        }
        EXPECT_TRUE(composed[0] == composed[1]) << "the opaque layers differ from their blended copies";
        EXPECT_TRUE(composed[0] != readPixels(makeTarget(128, 128, background))) << "the layers drew nothing";
        if (mode == 1) {
            // Screen pixels: the first layer's corner, and a corner no layer covers
            EXPECT_EQ(composed[0][0], pattern[0]);
            EXPECT_EQ(composed[0][127], background);
        }
    }
    render()->SetDrawMode(1);
}

// A picture stops counting as opaque once anything but an opaque upload fills it.
TEST_F(DrawTest, PicturesLoseTheirOpacityWhenTheirPixelsChange)
{
    const uint32_t background = argb(255, 0, 0, 255);
    const uint32_t red = argb(255, 255, 0, 0);
    // A frame of 8 x 8 red pixels but for the transparent ones
    const auto upload = [](int64_t picture, bool allTransparent) {
        AVFrame *frame = makeFrame(AV_PIX_FMT_BGRA, 8, 8);
        ASSERT_NE(frame, nullptr);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const uint32_t pixel = allTransparent || (x == 7 && y == 7) ? 0u : 0xFFFF0000u;
                std::memcpy(frame->data[0] + y * frame->linesize[0] + x * 4, &pixel, 4);
            }
        ASSERT_EQ(render()->UploadFrame(frame, 0, RenderTiming{0, 40, 0}, picture), 0);
        av_frame_free(&frame);
    };
    enum Change { NONE, CLEARED_AS_TARGET, TRANSPARENT_COPIED_IN, TRANSPARENT_UPLOAD, ONE_PIXEL_TRANSPARENT };
    struct Case
    {
        const char *name;
        Change change;
        uint32_t corner;  // top left
        uint32_t last;    // bottom right
    };
    const Case cases[] = {
        {"opaque as uploaded", NONE, red, red},
        {"cleared as a target", CLEARED_AS_TARGET, background, background},
        {"a transparent picture copied in", TRANSPARENT_COPIED_IN, background, background},
        {"a transparent frame uploaded over it", TRANSPARENT_UPLOAD, background, background},
        {"a frame with one transparent pixel uploaded over it", ONE_PIXEL_TRANSPARENT, red, background},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t picture = makeSolid(8, 8, red);
        switch (c.change) {
        case NONE:
            break;
        case CLEARED_AS_TARGET:
            ASSERT_TRUE(render()->SetRenderTarget(RTK_TEXTURE, picture));
            ASSERT_TRUE(render()->ClearTarget(0));
            break;
        case TRANSPARENT_COPIED_IN:
            ASSERT_TRUE(render()->CopyTexture(makeSolid(8, 8, 0), picture));
            break;
        case TRANSPARENT_UPLOAD:
            upload(picture, true);
            break;
        case ONE_PIXEL_TRANSPARENT:
            upload(picture, false);
            break;
        }
        const int64_t target = makeTarget(8, 8, background);
        ASSERT_TRUE(drawWhole(picture, target, "main", "TextureColor_2D_Tech"));
        const std::vector<uint32_t> pixels = readPixels(target);
        EXPECT_EQ(pixels.front(), c.corner);
        EXPECT_EQ(pixels.back(), c.last);
    }
}

TEST_F(DrawTest, CopiesAndReadBackInEveryLayout)
{
    const int64_t red = makeSolid(2, 2, argb(255, 255, 0, 0));
    int64_t copy = 0;
    ASSERT_TRUE(render()->CreateTexture(4, 4, 1, 0, &copy));
    track(copy);
    ASSERT_TRUE(render()->CopyTexture(red, copy)) << "the destination gets a plane";
    for (uint32_t p : readPixels(copy))
        EXPECT_COLOR(p, argb(255, 255, 0, 0));
    EXPECT_FALSE(render()->CopyTexture(red, red));
    EXPECT_FALSE(render()->CopyTexture(red, 0));
    EXPECT_FALSE(render()->CopyTexture(31337, copy));

    ASSERT_TRUE(render()->PrepareRead(red));
    struct Layout
    {
        int32_t format;
        std::vector<uint8_t> bytes;
    };
    const Layout layouts[] = {{0, {0, 0, 255, 255}}, {1, {255, 0, 0, 255}}, {2, {0, 0, 255}}, {3, {255, 0, 0}}, {9, {0, 0, 255, 255}}};
    for (const Layout &l : layouts) {
        SCOPED_TRACE(l.format);
        std::vector<uint8_t> buffer(64, 0xEE);
        const int32_t needed = static_cast<int32_t>(l.bytes.size() * 4);
        int32_t size = needed - 1;
        EXPECT_FALSE(render()->ReadTexture(red, nullptr, buffer.data(), l.format, &size)) << "too small a buffer";
        size = static_cast<int32_t>(buffer.size());
        ASSERT_TRUE(render()->ReadTexture(red, nullptr, buffer.data(), l.format, &size));
        EXPECT_EQ(size, needed);
        EXPECT_TRUE(std::equal(l.bytes.begin(), l.bytes.end(), buffer.begin()));
        EXPECT_EQ(buffer[static_cast<size_t>(needed)], 0xEE) << "nothing written past the picture";
    }
    std::vector<uint8_t> buffer(64);
    int32_t size = 64;
    EXPECT_FALSE(render()->ReadTexture(red, nullptr, buffer.data(), 0, nullptr));
    EXPECT_FALSE(render()->ReadTexture(red, nullptr, nullptr, 0, &size));
    EXPECT_FALSE(render()->ReadTexture(0, nullptr, buffer.data(), 0, &size));
    EXPECT_FALSE(render()->ReadTexture(copy + 1000, nullptr, buffer.data(), 0, &size));
    const int64_t unread = makeSolid(2, 2, 0);
    EXPECT_FALSE(render()->ReadTexture(unread, nullptr, buffer.data(), 0, &size)) << "nothing prepared";
    EXPECT_FALSE(render()->PrepareRead(0));
}

TEST_F(DrawTest, TexturesAreSavedAsBmpAndJpeg)
{
    QTemporaryDir folder;
    const int64_t picture = makeTexture(8, 8, quadrantPicture(8));
    const std::string bmp = (folder.path() + "/picture.bmp").toStdString();
    const std::string jpeg = (folder.path() + "/picture.jpg").toStdString();
    const std::string part = (folder.path() + "/part.bmp").toStdString();
    ASSERT_TRUE(render()->SaveTextureToFile(picture, 0, nullptr, bmp.c_str()));
    ASSERT_TRUE(render()->SaveTextureToFile(picture, 1, nullptr, jpeg.c_str()));
    const PointRect corner = rect(4, 0, 8, 4);
    ASSERT_TRUE(render()->SaveTextureToFile(picture, 0, &corner, part.c_str()));
    QImage saved(QString::fromStdString(bmp));
    ASSERT_EQ(saved.size(), QSize(8, 8));
    EXPECT_COLOR(saved.pixel(1, 1), quadrantColours[0]);
    EXPECT_COLOR(saved.pixel(6, 1), quadrantColours[1]);
    EXPECT_COLOR(saved.pixel(1, 6), quadrantColours[2]);
    QImage lossy(QString::fromStdString(jpeg));
    ASSERT_EQ(lossy.size(), QSize(8, 8));
    EXPECT_COLOR_TOL(lossy.pixel(1, 1), quadrantColours[0], 40);
    EXPECT_COLOR_TOL(lossy.pixel(6, 6), quadrantColours[3], 40);
    QImage cut(QString::fromStdString(part));
    ASSERT_EQ(cut.size(), QSize(4, 4));
    EXPECT_COLOR(cut.pixel(0, 0), quadrantColours[1]);
    // Other kinds write nothing; failures are reported
    const std::string other = (folder.path() + "/other.png").toStdString();
    EXPECT_TRUE(render()->SaveTextureToFile(picture, 5, nullptr, other.c_str()));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(other)));
    EXPECT_FALSE(render()->SaveTextureToFile(0, 0, nullptr, bmp.c_str()));
    EXPECT_FALSE(render()->SaveTextureToFile(picture, 0, nullptr, "/nonexistent-folder/x.bmp"));
    const PointRect empty = rect(5, 5, 5, 9);
    EXPECT_FALSE(render()->SaveTextureToFile(picture, 0, &empty, bmp.c_str()));
}

// The Windows face names of the product's texts reach faces that hold their glyphs.
TEST(GLFontFaces, WindowsFaceNamesResolveToTheSystemsFaces)
{
    const struct
    {
        std::u16string face;
        const char *file;
    } cases[] = {
        {u"微软雅黑", "NotoSansCJK"},
        {u"Microsoft YaHei", "NotoSansCJK"},
        {u"Arial", "LiberationSans"},
    };
    for (const auto &c : cases) {
        CGLFont font(c.face, 24);
        ASSERT_TRUE(font.load());
        EXPECT_NE(font.file().find(c.file), std::string::npos) << font.file();
    }
}

// Chinese text in "Arial" (the engine's label font) is drawn from a face that holds it, as the
// Chinese face draws it, not as the Latin face's empty boxes; its digits stay the Latin face's.
TEST(GLFontFaces, CharactersTheFaceLacksComeFromAFaceThatHoldsThem)
{
    const auto line = [](const char16_t *face, const std::u16string &text) {
        CGLFont font(face, 24);
        std::vector<uint8_t> coverage;
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_TRUE(font.rasterize(text, &coverage, &width, &height));
        return std::make_pair(width, coverage);
    };
    const auto arial = line(u"Arial", u"屏幕");
    const auto chinese = line(u"微软雅黑", u"屏幕");
    const auto box = line(u"Arial", u"\uE000\uE000");
    ASSERT_GT(chinese.first, 0);
    EXPECT_EQ(arial.first, chinese.first) << "the two characters advance as the Chinese face's";
    EXPECT_NE(arial.second, box.second) << "drawn as empty boxes";
    EXPECT_NE(line(u"Arial", u"1").second, line(u"微软雅黑", u"1").second) << "a digit from the Chinese face";
}
