// The composition on the engine's own objects with a recording renderer: sorting, surfaces,
// canvases drawn into windows and real textures directly or through the intermediate texture,
// the effect chain and its parameters, programs, media, real textures and target captures.

#include "scenecomposertest.h"

#include "engine/core/ceffectbinding.h"
#include "engine/core/ceffectinstance.h"
#include "engine/core/crenderframe.h"
#include "engine/core/crenderitem.h"
#include "engine/core/memoryimageinfo.h"
#include "engine/core/crendertarget.h"
#include "engine/core/crendertargetcapture.h"
#include "engine/core/cscenecomposer.h"
#include "engine/core/scenegeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class SceneComposeTest : public SceneComposerTest
{
protected:
    CRenderTarget *target(int kind, int32_t width, int32_t height, HWND window = 0)
    {
        auto *t = new CRenderTarget;
        if (kind == 2)
            t->BindCanvas();
        else if (kind == 3)
            t->BindRealTexture();
        else if (kind == 4)
            t->BindWindow(window ? window : HWND(0x7000000 + targets.size()));
        t->SetSize(width, height);
        t->ApplyPending();
        targets.push_back(t);
        return t;
    }

    CRenderItem *item(IZorvaneRenderObject *source, const PointRect &sourceRect, IZorvaneRenderObject *destination,
                      const PointRect &destinationRect)
    {
        auto *i = new CRenderItem(render);
        i->SetMedia(source, &sourceRect, destination, &destinationRect);
        i->ApplyPending();
        direct.push_back(i);
        return i;
    }

    // One frame's preparation and composition
    void frame()
    {
        for (auto *list : {&direct, &canvasToWin, &frameToCanvas, &frameToWin, &progToCanvas})
            for (CRenderItem *i : *list)
                i->ApplyPending();
        for (CRenderTarget *t : targets)
            t->ApplyPending();
        composer->sortRenderItems();
        composer->prepareTargets();
        render->clear();
        composer->compose(WindowOverlayInfo());
    }

    // Draws of the item's final picture or canvas items onto the target surface
    std::vector<SceneOp> drawsInto(int32_t kind, int64_t handle) const
    {
        std::vector<SceneOp> out;
        for (const SceneOp &op : render->draws())
            if (op.targetKind == kind && op.targetHandle == handle)
                out.push_back(op);
        return out;
    }
};

} // namespace

TEST_F(SceneComposeTest, ItemsAreSortedByTheKindsOfSourceAndDestination)
{
    CRenderTarget *canvas = target(2, 1920, 1080);
    CRenderTarget *other = target(2, 1920, 1080);
    CRenderTarget *texture = target(3, 64, 64);
    CRenderTarget *window = target(4, 640, 360);
    auto *frameObject = new CRenderFrame;
    auto *program = new SceneTestProgram;
    const PointRect r = sceneBox(0, 0, 10, 10);
    const struct
    {
        IZorvaneRenderObject *source;
        IZorvaneRenderObject *destination;
        std::vector<CRenderItem *> *list;
    } cases[] = {
        {canvas, window, &canvasToWin},   {canvas, texture, &canvasToWin},  {canvas, other, &direct},
        {frameObject, canvas, &frameToCanvas}, {frameObject, window, &frameToWin}, {frameObject, texture, &direct},
        {program, canvas, &progToCanvas}, {program, window, &progToCanvas}, {&media, window, &direct},
        {texture, canvas, &direct},       {canvas, nullptr, &direct},
    };
    std::vector<CRenderItem *> made;
    for (const auto &c : cases)
        made.push_back(item(c.source, r, c.destination, r));
    frame();
    for (size_t i = 0; i < made.size(); ++i) {
        const auto &list = *cases[i].list;
        EXPECT_NE(std::find(list.begin(), list.end(), made[i]), list.end()) << "case " << i;
    }
    EXPECT_EQ(canvasToWin.size(), 2u);
    EXPECT_EQ(direct.size(), 5u);

    // A new item is sorted in the first frame after both ends are set; items never move back
    made.back()->SetMedia(canvas, &r, window, &r);
    canvasToWin.front()->SetMedia(&media, &r, window, &r);
    frame();
    EXPECT_EQ(canvasToWin.size(), 3u);
    EXPECT_EQ(direct.size(), 4u);
    frameObject->Release();
    program->Release();
}

TEST_F(SceneComposeTest, ACanvasIsDrawnDirectlyOnlyWhenNoFeatureNeedsTheIntermediateTexture)
{
    CRenderTarget *canvas = target(2, 1920, 1080);
    CRenderTarget *window = target(4, 640, 360);
    auto *effect = new CEffectInstance(u"Blur", render);
    uint8_t pixels[16] = {};
    MEMORY_IMAGE_INFO picture{};
    picture.pixels = pixels;
    picture.width = 2;
    picture.height = 2;
    std::vector<float> table(129 * 129 * 2);
    MEMORY_IMAGE_INFO warp{};
    warp.pixels = reinterpret_cast<uint8_t *>(table.data());
    warp.width = 129;
    warp.height = 129;
    // The four corners of a turned square around (50, 50)
    const PointRect turned{{{50, 0}, {100, 50}, {0, 50}, {50, 100}}};
    const PointRect trapezoid{{{10, 0}, {90, 0}, {0, 50}, {100, 50}}};
    const struct
    {
        const char *what;
        bool direct;
        std::function<void(CRenderItem *)> change;
    } cases[] = {
        {"plain", true, [](CRenderItem *) {}},
        {"destination left of the origin", false,
         [](CRenderItem *i) {
             const PointRect d = sceneBox(-5, 0, 100, 50);
             i->SetMedia(nullptr, nullptr, nullptr, &d);
         }},
        {"destination above the origin", false,
         [](CRenderItem *i) {
             const PointRect d = sceneBox(0, -0.5, 100, 50);
             i->SetMedia(nullptr, nullptr, nullptr, &d);
         }},
        {"destination turned", false,
         [&](CRenderItem *i) { i->SetMedia(nullptr, nullptr, nullptr, &turned); }},
        {"alpha", false,
         [](CRenderItem *i) {
             VIDEO_PROPERTY v{0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
             i->SetVideoProperty(&v);
         }},
        {"contrast", false,
         [](CRenderItem *i) {
             VIDEO_PROPERTY v{1.0f, 0, 0.2f, 0, 0, 0, 0, 0, 0, 0, 0};
             i->SetVideoProperty(&v);
         }},
        {"clips alone", true,
         [](CRenderItem *i) {
             VIDEO_PROPERTY v{1.0f, 0, 0, 0, 0, 0, 0, 0.1f, 0, 0, 0};
             i->SetVideoProperty(&v);
         }},
        {"special-shaped mask", false, [](CRenderItem *i) { i->SetSpecialShapedEnable(1); }},
        {"dark compensation", false, [](CRenderItem *i) { i->SetDarkCompensate(1, 0xFF101010u); }},
        {"a disabled effect", false, [&](CRenderItem *i) { i->AddEffect(effect); }},
        {"blend map without picture", true, [](CRenderItem *i) { i->SetMergeEnable(1); }},
        {"blend map with picture", false,
         [&](CRenderItem *i) {
             i->SetMergeEnable(1);
             i->SetMergeMapImage(&picture);
         }},
        {"blend picture switched off", true, [&](CRenderItem *i) { i->SetMergeMapImage(&picture); }},
        {"warp without table", true, [](CRenderItem *i) { i->SetDeforEnable(1); }},
        {"warp with table", false,
         [&](CRenderItem *i) {
             i->SetDeforEnable(1);
             i->SetDeforMapImage(&warp);
         }},
        {"turned source rectangle", true, [&](CRenderItem *i) { i->SetMedia(nullptr, &turned, nullptr, nullptr); }},
        {"trapezoid source", false, [&](CRenderItem *i) { i->SetMedia(nullptr, &trapezoid, nullptr, nullptr); }},
    };
    for (const auto &c : cases) {
        const PointRect r = sceneBox(0, 0, 100, 50);
        auto *i = new CRenderItem(render);
        i->SetMedia(canvas, &r, window, &r);
        c.change(i);
        // SetMedia with null objects clears them: put the ends back
        PointRect source{};
        PointRect destination{};
        i->ApplyPending();
        i->GetRect(nullptr, &source, nullptr, &destination);
        i->SetMedia(canvas, &source, window, &destination);
        i->ApplyPending();
        EXPECT_EQ(CSceneComposer::drawsDirectly(*i), c.direct) << c.what;
        i->Release();
    }
    effect->Release();
}

TEST_F(SceneComposeTest, TheDirectPathDrawsTheCanvasRegionStraightIntoTheWindow)
{
    CRenderTarget *canvas = target(2, 1920, 1080);
    CRenderTarget *window = target(4, 640, 360);
    CRenderTarget *texture = target(3, 64, 64);
    const PointRect region = sceneBox(100, 200, 320, 180);
    const PointRect place = sceneBox(10, 20, 320, 180);
    item(canvas, region, window, place);
    CRenderItem *onCanvas = item(texture, sceneBox(0, 0, 64, 64), canvas, sceneBox(150, 250, 64, 64));
    frame();
    EXPECT_EQ(render->CallCount("CreateTexture"), 0) << "no intermediate texture";
    std::vector<SceneOp> cameras = render->only("SetViewTransform");
    ASSERT_EQ(cameras.size(), 1u);
    const RenderCamera expected = SceneGeometry::CameraForRect(region);
    EXPECT_FLOAT_EQ(cameras[0].camera.eye[0], expected.eye[0]);
    EXPECT_FLOAT_EQ(cameras[0].camera.eye[2], 90.0f);
    const std::vector<SceneOp> draws = drawsInto(RTK_SWAP_CHAIN, window->swapChain());
    ASSERT_EQ(draws.size(), 1u) << "the real texture on the canvas";
    const SceneOp &draw = draws[0];
    EXPECT_EQ(draw.texture, texture->texture());
    EXPECT_EQ(draw.drawMode, 2);
    EXPECT_EQ(draw.technique, "auto");
    EXPECT_TRUE(draw.hasItem);
    EXPECT_TRUE(sceneSameQuad(draw.destination, sceneBox(150, 250, 64, 64))) << "canvas coordinates under the camera";
    EXPECT_EQ(draw.viewport.x, 10);
    EXPECT_EQ(draw.viewport.y, 20);
    EXPECT_EQ(draw.viewport.width, 320);
    EXPECT_EQ(draw.viewport.height, 180);
    (void)onCanvas;
}

TEST_F(SceneComposeTest, TheIntermediatePathCarriesTheLookAndKeepsItsTexture)
{
    CRenderTarget *canvas = target(2, 1920, 1080);
    CRenderTarget *window = target(4, 640, 360);
    window->SetBackColor(0xFF102030u);
    window->ApplyPending();
    const PointRect place = sceneBox(-5, 10, 200.4, 99.6);
    CRenderItem *i = item(canvas, sceneBox(0, 0, 400, 200), window, place);
    VIDEO_PROPERTY look{0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    i->SetVideoProperty(&look);
    i->SetMatteEnable(1);
    i->SetMatteColor(0xFF00FF00u);
    i->SetHorMirror(1);
    frame();
    ASSERT_EQ(render->only("CreateTexture").size(), 0u) << "made before the recording";
    EXPECT_NE(i->EffectTexture(0), 0);
    int32_t w = 0;
    int32_t h = 0;
    i->EffectTextureSize(0, &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    // Cleared with the destination's colour, transparent
    const std::vector<SceneOp> clears = render->only("ClearTarget");
    bool clearedTransparent = false;
    for (const SceneOp &op : clears)
        clearedTransparent |= op.targetHandle == i->EffectTexture(0) && op.color == 0x00102030u;
    EXPECT_TRUE(clearedTransparent);
    const std::vector<SceneOp> draws = drawsInto(RTK_SWAP_CHAIN, window->swapChain());
    ASSERT_EQ(draws.size(), 1u);
    const SceneOp &draw = draws[0];
    EXPECT_EQ(draw.texture, i->EffectTexture(0));
    EXPECT_EQ(draw.drawMode, 1);
    EXPECT_EQ(draw.effect, "main");
    EXPECT_EQ(draw.technique, "auto");
    EXPECT_TRUE(sceneSameQuad(draw.source, PointRect{})) << "the whole texture";
    EXPECT_TRUE(sceneSameQuad(draw.destination, place));
    EXPECT_FLOAT_EQ(draw.item.alpha, 0.5f);
    EXPECT_EQ(draw.item.fileAlpha, 0) << "alpha below 1";
    EXPECT_EQ(draw.item.matteOn, 1);
    EXPECT_EQ(draw.item.matteColor, 0xFF00FF00u);
    EXPECT_EQ(draw.item.horMirror, 1);
    EXPECT_EQ(draw.item.fourPoint, 0);

    const int64_t kept = i->EffectTexture(0);
    frame();
    EXPECT_EQ(i->EffectTexture(0), kept) << "kept while the size stays";
    EXPECT_EQ(render->CallCount("CreateTexture"), 0);
    const PointRect larger = sceneBox(0, 0, 300, 100);
    i->SetMedia(canvas, nullptr, window, &larger);
    frame();
    EXPECT_EQ(render->CallCount("CreateTexture"), 1);
    EXPECT_EQ(render->CallCount("ReleaseTexture"), 1);
}

TEST_F(SceneComposeTest, ASourceThatIsNotARectangleIsDrawnFromItsBoundingBox)
{
    CRenderTarget *canvas = target(2, 1920, 1080);
    CRenderTarget *window = target(4, 640, 360);
    const PointRect trapezoid{{{10, 0}, {90, 0}, {0, 48}, {100, 48}}};
    item(canvas, trapezoid, window, sceneBox(0, 0, 204, 100));
    frame();
    const std::vector<SceneOp> cameras = render->only("SetViewTransform");
    ASSERT_EQ(cameras.size(), 1u);
    // The box (0, 0)-(100, 48) widened by a pixel: centre (50, 24), height 50
    EXPECT_FLOAT_EQ(cameras[0].camera.eye[0], 50.0f);
    EXPECT_FLOAT_EQ(cameras[0].camera.eye[1], 24.0f);
    EXPECT_FLOAT_EQ(cameras[0].camera.eye[2], 25.0f);
    EXPECT_FLOAT_EQ(cameras[0].camera.aspect, 102.0f / 50.0f);
    const std::vector<SceneOp> draws = drawsInto(RTK_SWAP_CHAIN, window->swapChain());
    ASSERT_EQ(draws.size(), 1u);
    const SceneOp &draw = draws[0];
    EXPECT_EQ(draw.item.fourPoint, 1);
    EXPECT_EQ(draw.item.fileAlpha, 0);
    EXPECT_EQ(draw.item.sourceWidth, 204);
    EXPECT_EQ(draw.item.sourceHeight, 100);
    // (10 - (-1)) / 102 * 204 = 22; (0 - (-1)) / 50 * 100 = 2
    EXPECT_NEAR(draw.source.pt[0].x, 22.0, 1e-9);
    EXPECT_NEAR(draw.source.pt[0].y, 2.0, 1e-9);
    EXPECT_NEAR(draw.source.pt[3].x, 202.0, 1e-9);
    EXPECT_NEAR(draw.source.pt[3].y, 98.0, 1e-9);
}

TEST_F(SceneComposeTest, TheEffectChainRunsTheEnabledEffectsInOrderAtTheirStageSizes)
{
    CRenderTarget *canvas = target(2, 1920, 1080);
    CRenderTarget *window = target(4, 640, 360);
    CRenderItem *i = item(canvas, sceneBox(0, 0, 640, 360), window, sceneBox(0, 0, 640, 360));
    auto *first = new CEffectInstance(u"Blur", render);
    auto *skipped = new CEffectInstance(u"Invert", render);
    auto *second = new CEffectInstance(u"Gray", render);
    auto *third = new CEffectInstance(u"Sharpen", render);
    first->SetParam(u"b", 0, u"2.5");
    first->SetParam(u"a", 2, u"7");
    first->SetParam(u"odd", 4, u"1");
    second->SetOutputSize(320, 240);
    uint8_t pixels[16] = {};
    MEMORY_IMAGE_INFO picture{};
    picture.pixels = pixels;
    picture.width = 2;
    picture.height = 2;
    third->SetCoverImage(&picture);
    for (CEffectInstance *effect : {first, skipped, second, third}) {
        effect->ApplyPending();
        i->AddEffect(effect);
    }
    i->SetEffectEnabled(first, 1);
    i->SetEffectEnabled(second, 1);
    i->SetEffectEnabled(third, 1);
    frame();
    std::vector<SceneOp> stages;
    for (const SceneOp &op : render->draws())
        if (op.technique == "main")
            stages.push_back(op);
    ASSERT_EQ(stages.size(), 3u) << "the disabled effect makes no stage";
    EXPECT_EQ(stages[0].effect, "Blur");
    EXPECT_EQ(stages[1].effect, "Gray");
    EXPECT_EQ(stages[2].effect, "Sharpen");
    // Stage 1 reads the canvas picture and writes the other texture; then they alternate
    EXPECT_NE(stages[0].texture, stages[0].targetHandle);
    EXPECT_EQ(stages[1].texture, stages[0].targetHandle);
    EXPECT_EQ(stages[2].texture, stages[1].targetHandle);
    EXPECT_EQ(stages[0].targetKind, RTK_TEXTURE);
    EXPECT_FALSE(stages[0].hasItem);
    EXPECT_TRUE(sceneSameQuad(stages[0].destination, sceneBox(0, 0, 640, 360))) << "the destination's size";
    EXPECT_TRUE(sceneSameQuad(stages[1].destination, sceneBox(0, 0, 320, 240)));
    EXPECT_TRUE(sceneSameQuad(stages[2].destination, sceneBox(0, 0, 320, 240))) << "the size carries on";
    EXPECT_EQ(stages[0].drawMode, 1);

    // Parameters: the instance's own by name, then the engine's four
    const auto &p = stages[0].parameters.entries;
    ASSERT_EQ(p.size(), 5u) << "a parameter of an unknown type takes no key";
    EXPECT_EQ(p.at(40).name, "a");
    EXPECT_EQ(p.at(40).type, "INT");
    EXPECT_EQ(p.at(40).value, "7");
    EXPECT_EQ(p.at(41).name, "b");
    EXPECT_EQ(p.at(41).type, "FLOAT");
    EXPECT_EQ(p.at(42).name, "g_Long");
    EXPECT_EQ(p.at(42).value, "640.000000");
    EXPECT_EQ(p.at(43).name, "g_Wide");
    EXPECT_EQ(p.at(43).value, "360.000000");
    EXPECT_EQ(p.at(44).name, "clock");
    EXPECT_EQ(p.at(44).type, "INT");
    EXPECT_LE(std::stoll(p.at(44).value), 2147483647LL);
    const auto &q = stages[2].parameters.entries;
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q.at(41).value, "240.000000");
    EXPECT_EQ(q.at(43).name, "coverImage");
    EXPECT_EQ(q.at(43).type, "TEXTURE");
    EXPECT_EQ(q.at(43).value, std::to_string(third->CoverTexture()));

    // Every stage clears to transparent black with blending off
    const std::string calls = [&] {
        std::string text(render->CallLog(nullptr, 0) + 1, '\0');
        render->CallLog(text.data(), text.size());
        return text;
    }();
    EXPECT_NE(calls.find("ClearTarget(00000000)\nSetAlphaBlend(0)\nDrawTexture("), std::string::npos);
    // The final draw shows the last stage
    const std::vector<SceneOp> finals = drawsInto(RTK_SWAP_CHAIN, window->swapChain());
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_EQ(finals[0].texture, stages[2].targetHandle);
    for (CEffectInstance *effect : {first, skipped, second, third})
        effect->Release();
}

TEST_F(SceneComposeTest, ParameterSetOfAnInstance)
{
    auto *effect = new CEffectInstance(u"Blur", render);
    effect->SetParam(u"b", 0, u"1");
    effect->SetParam(u"a", 5, u"4294901760");
    effect->ApplyPending();
    const EffectParamMap map = CEffectBinding::buildParameterSet(*effect, 320, 240, 0xFFFFFFFFu);
    ASSERT_EQ(map.entries.size(), 5u);
    EXPECT_EQ(map.entries.at(40).name, "a");
    EXPECT_EQ(map.entries.at(40).type, "FLOAT4");
    EXPECT_EQ(map.entries.at(41).name, "b");
    EXPECT_EQ(map.entries.at(42).name, "g_Long");
    EXPECT_EQ(map.entries.at(43).name, "g_Wide");
    EXPECT_EQ(map.entries.at(44).name, "clock");
    EXPECT_EQ(map.entries.at(44).value, "2147483647") << "the top bit is cleared";
    for (int code : {0, 1, 2, 3, 5})
        EXPECT_FALSE(CEffectBinding::typeName(code).empty()) << code;
    for (int code : {4, 6, -1})
        EXPECT_TRUE(CEffectBinding::typeName(code).empty()) << code;
    effect->Release();
}

TEST_F(SceneComposeTest, RealTexturesOnACanvasReachWindowsButNotRealTextures)
{
    CRenderTarget *canvas = target(2, 1920, 1080);
    CRenderTarget *window = target(4, 640, 360);
    CRenderTarget *output = target(3, 640, 360);
    CRenderTarget *picture = target(3, 64, 64);
    item(canvas, sceneBox(0, 0, 640, 360), window, sceneBox(0, 0, 640, 360));
    item(canvas, sceneBox(0, 0, 640, 360), output, sceneBox(0, 0, 640, 360));
    item(picture, sceneBox(0, 0, 64, 64), canvas, sceneBox(10, 10, 64, 64));
    CRenderItem *outside = item(picture, sceneBox(0, 0, 64, 64), canvas, sceneBox(1000, 1000, 64, 64));
    CRenderItem *hidden = item(picture, sceneBox(0, 0, 64, 64), canvas, sceneBox(20, 20, 64, 64));
    hidden->SetVisible(0);
    item(&media, sceneBox(0, 0, 32, 32), canvas, sceneBox(30, 30, 64, 64));
    frame();
    EXPECT_EQ(drawsInto(RTK_SWAP_CHAIN, window->swapChain()).size(), 1u) << "only the visible picture inside the region";
    EXPECT_EQ(drawsInto(RTK_TEXTURE, output->texture()).size(), 0u);
    ASSERT_EQ(media.draws.size(), 2u) << "media draws itself into both outputs";
    EXPECT_EQ(media.draws[0].time, -1);
    EXPECT_EQ(media.draws[0].targetKind, RTK_TEXTURE) << "real textures come first";
    EXPECT_EQ(media.draws[1].targetKind, RTK_SWAP_CHAIN);
    EXPECT_FALSE(media.draws[1].drawingToWindow);
    (void)outside;
}

TEST_F(SceneComposeTest, ProgramsDrawThroughTheirItemsOrStraightIntoTheTarget)
{
    CRenderTarget *canvas = target(2, 1920, 1080);
    CRenderTarget *window = target(4, 640, 360);
    auto *placed = new SceneTestProgram;
    auto *hiddenPlaced = new SceneTestProgram;
    auto *free = new SceneTestProgram;
    programs = {placed, hiddenPlaced, free};
    CRenderItem *through = item(placed, sceneBox(0, 0, 1920, 1080), canvas, sceneBox(0, 0, 1920, 1080));
    VIDEO_PROPERTY look{0.75f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    through->SetVideoProperty(&look);
    CRenderItem *hidden = item(hiddenPlaced, sceneBox(0, 0, 10, 10), canvas, sceneBox(0, 0, 10, 10));
    hidden->SetVisible(0);
    const PointRect region = sceneBox(0, 0, 640, 360);
    item(canvas, region, window, region);
    frame();
    // Canvas region into the window, then the programs on the window
    ASSERT_EQ(placed->draws.size(), 1u);
    EXPECT_EQ(placed->draws[0].target, nullptr);
    EXPECT_TRUE(placed->draws[0].hasClip);
    EXPECT_TRUE(sceneSameQuad(placed->draws[0].clip, region));
    EXPECT_TRUE(placed->draws[0].drawTextures);
    EXPECT_TRUE(placed->draws[0].hasParent);
    EXPECT_FLOAT_EQ(placed->draws[0].parentAlpha, 0.75f);
    EXPECT_TRUE(hiddenPlaced->draws.empty()) << "placed by a hidden item: drawn by nobody";
    ASSERT_EQ(free->draws.size(), 2u);
    EXPECT_EQ(free->draws[0].target, canvas);
    EXPECT_FALSE(free->draws[0].hasParent);
    EXPECT_EQ(free->draws[1].target, window) << "straight onto every window";
    EXPECT_FALSE(free->draws[1].hasClip);
}

TEST_F(SceneComposeTest, MediaAndRealTexturesStraightOntoWindows)
{
    CRenderTarget *window = target(4, 640, 360);
    CRenderTarget *picture = target(3, 64, 64);
    item(&media, sceneBox(0, 0, 32, 32), window, sceneBox(0, 0, 64, 64));
    const PointRect place = sceneBox(-10.4, 20.6, 100, 50);
    CRenderItem *shown = item(picture, sceneBox(0, 0, 64, 64), window, place);
    shown->SetYCStretch(0);
    frame();
    ASSERT_EQ(media.draws.size(), 1u);
    EXPECT_TRUE(media.draws[0].drawingToWindow);
    EXPECT_EQ(media.draws[0].targetKind, RTK_SWAP_CHAIN);
    EXPECT_EQ(media.draws[0].targetHandle, window->swapChain());
    const std::vector<SceneOp> draws = drawsInto(RTK_SWAP_CHAIN, window->swapChain());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].drawMode, 1);
    EXPECT_EQ(draws[0].viewport.x, 0) << "negative corners start the viewport at 0";
    EXPECT_EQ(draws[0].viewport.y, 21);
    EXPECT_EQ(draws[0].viewport.width, 100);
    EXPECT_EQ(draws[0].item.rangeExpansion, 0);
    EXPECT_TRUE(sceneSameQuad(draws[0].destination, place));
}

TEST_F(SceneComposeTest, TheWatermarkIsDrawnOverTheDestination)
{
    ASSERT_TRUE(composer->loadBuiltinImages());
    CRenderTarget *canvas = target(2, 1920, 1080);
    CRenderTarget *window = target(4, 640, 360);
    CRenderItem *i = item(canvas, sceneBox(0, 0, 640, 360), window, sceneBox(20, 20, 300, 200));
    i->SetWaterMark(1);
    frame();
    const std::vector<SceneOp> draws = drawsInto(RTK_SWAP_CHAIN, window->swapChain());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, composer->device().image(217));
    EXPECT_EQ(draws[0].technique, "TextureColor_2D_Tech");
    EXPECT_TRUE(sceneSameQuad(draws[0].destination, sceneBox(20, 20, 300, 200)));
}

TEST_F(SceneComposeTest, SurfacesFollowTheirTargets)
{
    CRenderTarget *texture = target(3, 64, 64);
    CRenderTarget *canvas = target(2, 1920, 1080);
    CRenderTarget *window = target(4, 640, 360);
    CRenderTarget *empty = target(2, 0, 0);
    frame();
    EXPECT_NE(texture->texture(), 0);
    EXPECT_NE(canvas->texture(), 0);
    EXPECT_NE(window->swapChain(), 0);
    EXPECT_EQ(empty->texture(), 0);
    int32_t w = 0;
    int32_t h = 0;
    window->secondSurfaceSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    EXPECT_NE(composer->device().textTexture(), 0);
    EXPECT_NE(composer->device().smallFont(), 0);
    EXPECT_NE(composer->device().largeFont(), 0);

    // Real textures follow their size; windows resize; the text objects are made once
    texture->SetSize(128, 32);
    window->SetSize(800, 600);
    const int64_t before = texture->texture();
    frame();
    EXPECT_NE(texture->texture(), before);
    render->clear();
    composer->prepareTargets();
    EXPECT_EQ(render->CallCount("CreateTexture"), 0);
    EXPECT_EQ(render->CallCount("CreateFont"), 0);
    EXPECT_EQ(render->CallCount("ResizeSwapChain"), 1);

    // A hidden window gives up its swap chain
    window->SetVisible(0);
    frame();
    EXPECT_EQ(window->swapChain(), 0);

    // Released device objects are made again on their next use
    composer->releaseDeviceObjects();
    EXPECT_EQ(texture->texture(), 0);
    EXPECT_EQ(canvas->texture(), 0);
    EXPECT_EQ(composer->device().textTexture(), 0);
    window->SetVisible(1);
    frame();
    EXPECT_NE(texture->texture(), 0);
    EXPECT_NE(window->swapChain(), 0);
    EXPECT_NE(composer->device().smallFont(), 0);
}

TEST_F(SceneComposeTest, ASurfaceThatCannotBeMadeLeavesTheOthersMade)
{
    render->failingTextureWidth = 333;
    CRenderTarget *failedTexture = target(3, 333, 64);
    CRenderTarget *texture = target(3, 64, 64);
    CRenderTarget *failedCanvas = target(2, 333, 1080);
    CRenderTarget *canvas = target(2, 1920, 1080);
    frame();
    EXPECT_EQ(failedTexture->texture(), 0);
    EXPECT_EQ(failedCanvas->texture(), 0);
    EXPECT_NE(texture->texture(), 0) << "a real texture after a failed one";
    EXPECT_NE(canvas->texture(), 0) << "a canvas after a failed one";

    // The failed ones are tried again on the next frame
    render->failingTextureWidth = 0;
    frame();
    EXPECT_NE(failedTexture->texture(), 0);
    EXPECT_NE(failedCanvas->texture(), 0);
}

TEST_F(SceneComposeTest, CapturesQueueFramesAtTheirRateAndAtMostThreeWait)
{
    CRenderTarget *canvas = target(2, 1920, 1080);
    CRenderTarget *picture = target(3, 64, 64);
    item(picture, sceneBox(0, 0, 64, 64), canvas, sceneBox(0, 0, 64, 64));
    frame();
    auto *capture = new CRenderTargetCapture(render);
    IZorvaneRenderObject *inputs[33] = {};
    PointRect rects[33] = {};
    for (auto &input : inputs)
        input = canvas;
    const uint32_t refs = canvas->refCount();
    EXPECT_EQ(capture->SetCaptureInput(inputs, rects, rects, 33), E_FAIL);
    EXPECT_EQ(capture->SetCaptureInput(inputs, nullptr, rects, 1), E_FAIL);
    EXPECT_EQ(canvas->refCount(), refs);
    const PointRect region = sceneBox(0, 0, 640, 360);
    const PointRect place = sceneBox(0.4, 0.4, 639.4, 359.6);
    ASSERT_EQ(capture->SetCaptureInput(inputs, &region, &place, 1), S_OK);
    capture->SetCaptureFPS(30);
    capture->SetTargetTextureSize(640, 360);
    capture->SetEnable(1);
    capture->ApplyPending();

    // Frames every 16 or 17 ms for a second, nobody reading
    render->clear();
    int64_t clock = 10000;
    std::vector<int64_t> queuedAt;
    for (int i = 0; i < 60; ++i) {
        const size_t before = capture->QueuedFrameCount();
        composer->captureStep(capture, clock);
        if (capture->QueuedFrameCount() > before)
            queuedAt.push_back(clock);
        clock += i % 3 == 2 ? 17 : 16;
    }
    ASSERT_EQ(queuedAt.size(), 3u) << "at most three frames wait";
    EXPECT_EQ(queuedAt[0], 10000);
    EXPECT_LE(queuedAt[1] - queuedAt[0], 33 + 16) << "the first frame at or after the due time";
    // The canvas region through a camera, into a viewport on the rounded place
    const std::vector<SceneOp> draws = render->draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].viewport.x, 0);
    EXPECT_EQ(draws[0].viewport.width, 640);
    EXPECT_EQ(draws[0].viewport.height, 360);
    EXPECT_EQ(draws[0].texture, picture->texture());
    EXPECT_EQ(render->CallCount("PrepareRead"), 0) << "not recorded by the null renderer";

    // The output reads them in order; a small buffer drops a frame and keeps its texture
    std::vector<uint8_t> buffer(640 * 360 * 4);
    int32_t size = static_cast<int32_t>(buffer.size());
    int64_t pts = 0;
    int32_t w = 0;
    int32_t h = 0;
    EXPECT_TRUE(capture->ReadFrame(buffer.data(), &size, &pts, &w, &h));
    EXPECT_EQ(pts, 10000) << "stamped with the scheduled time";
    EXPECT_EQ(w, 640);
    EXPECT_EQ(size, 640 * 360 * 4);
    EXPECT_TRUE(capture->ReadFrame(buffer.data(), &size, &pts, &w, &h));
    EXPECT_EQ(pts, 10033) << "every 1000 / 30 ms";
    size = 100;
    EXPECT_FALSE(capture->ReadFrame(buffer.data(), &size, &pts, &w, &h));
    EXPECT_EQ(pts, 10066);
    EXPECT_EQ(capture->QueuedFrameCount(), 0u);
    EXPECT_FALSE(capture->ReadFrame(nullptr, &size, &pts, &w, &h)) << "nothing queued";

    // Freed textures are used again
    render->clear();
    composer->captureStep(capture, clock + 100);
    EXPECT_EQ(capture->QueuedFrameCount(), 1u);
    EXPECT_EQ(render->CallCount("CreateTexture"), 0);

    // No inputs, or a first input that is not a render target: nothing is queued
    IZorvaneRenderObject *other[1] = {&media};
    capture->SetCaptureInput(other, &region, &place, 1);
    capture->ApplyPending();
    composer->captureStep(capture, clock + 1000);
    capture->SetCaptureInput(other, &region, &place, 0);
    capture->ApplyPending();
    composer->captureStep(capture, clock + 2000);
    EXPECT_EQ(capture->QueuedFrameCount(), 1u);
    capture->Release();
    EXPECT_EQ(canvas->refCount(), refs);
}

// A capture whose input is an output window takes the window's composed picture; a window
// without a surface gives no frame.
TEST_F(SceneComposeTest, ACaptureOfAWindowCopiesItsComposedPicture)
{
    CRenderTarget *window = target(4, 640, 360);
    frame();
    ASSERT_NE(window->swapChain(), 0);
    auto *capture = new CRenderTargetCapture(render);
    IZorvaneRenderObject *inputs[1] = {window};
    const PointRect whole{};
    ASSERT_EQ(capture->SetCaptureInput(inputs, &whole, &whole, 1), S_OK);
    capture->SetCaptureFPS(25);
    capture->SetTargetTextureSize(320, 180);
    capture->SetEnable(1);
    capture->ApplyPending();

    render->clear();
    composer->captureStep(capture, 10000);
    EXPECT_EQ(render->CallCount("CopySwapChainToTexture"), 1);
    EXPECT_EQ(capture->QueuedFrameCount(), 1u);

    window->SetVisible(0);
    frame();
    ASSERT_EQ(window->swapChain(), 0);
    composer->captureStep(capture, 11000);
    EXPECT_EQ(capture->QueuedFrameCount(), 1u) << "no frame without the window's surface";
    capture->Release();
}
