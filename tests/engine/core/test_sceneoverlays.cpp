// Frame overlays, window overlays and marker pixels, drawn by the composition into a recording
// renderer.

#include "scenecomposertest.h"

#include "engine/core/coverlaypainter.h"
#include "engine/core/crenderframe.h"
#include "engine/core/crenderitem.h"
#include "engine/core/crendertarget.h"
#include "engine/core/cscenecomposer.h"
#include "engine/core/cscenedevice.h"
#include "engine/core/scenegeometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class SceneOverlayTest : public SceneComposerTest
{
protected:
    void SetUp() override
    {
        SceneComposerTest::SetUp();
        ASSERT_TRUE(composer->loadBuiltinImages());
        window = new CRenderTarget;
        window->BindWindow(0x7100001);
        window->SetSize(1280, 720);
        window->ApplyPending();
        targets.push_back(window);
        frameObject = new CRenderFrame;
    }

    void TearDown() override
    {
        SceneComposerTest::TearDown();
        frameObject->Release();
    }

    CRenderItem *frameItem(IZorvaneRenderObject *destination, const PointRect &place)
    {
        auto *item = new CRenderItem(render);
        item->SetMedia(frameObject, &place, destination, &place);
        item->ApplyPending();
        direct.push_back(item);
        composer->sortRenderItems();
        return item;
    }

    void prepare()
    {
        composer->prepareTargets();
        render->clear();
    }

    void setProperty(int32_t kind, int32_t index, int32_t decorations, int32_t selected = 0, float angle = 0.0f)
    {
        FRAME_PROPERTY property{static_cast<int32_t>(0xFF00FF00u), 2, kind, 0, decorations, index, selected};
        std::memcpy(&property.angle, &angle, sizeof(angle));
        frameObject->SetFrameProperty(&property);
    }

    int64_t image(int32_t resource) const { return composer->device().image(resource); }

    // Draws of built-in images, as resource ids
    std::vector<int32_t> imagesDrawn() const
    {
        std::vector<int32_t> out;
        for (const SceneOp &op : render->draws())
            for (int32_t id = 213; id <= 249; ++id)
                if (op.texture == image(id))
                    out.push_back(id);
        return out;
    }

    SceneOp drawOf(int32_t resource, size_t nth = 0) const
    {
        for (const SceneOp &op : render->draws())
            if (op.texture == image(resource) && nth-- == 0)
                return op;
        ADD_FAILURE() << "image " << resource << " not drawn";
        return SceneOp();
    }

    CRenderTarget *window = nullptr;
    CRenderFrame *frameObject = nullptr;
};

} // namespace

TEST_F(SceneOverlayTest, TwoDigitsInRedUpToNineteenAndInBlueAbove)
{
    prepare();
    const PointRect a = sceneBox(0, 0, 11, 20);
    const PointRect b = sceneBox(11, 0, 11, 20);
    const struct
    {
        int32_t value;
        std::vector<int32_t> images;
    } cases[] = {
        {7, {247, 244}},  {19, {238, 246}}, {20, {229, 237}}, {25, {229, 232}},
        {120, {237}},     {99, {236, 236}}, {-3, {}},         {0, {247, 247}},
    };
    for (const auto &c : cases) {
        render->clear();
        composer->overlays().drawNumber(a, b, c.value);
        EXPECT_EQ(imagesDrawn(), c.images) << c.value;
    }
    composer->overlays().drawNumber(a, b, 45);
    EXPECT_TRUE(sceneSameQuad(drawOf(232).destination, b)) << "the units go into the second box";
    EXPECT_EQ(drawOf(232).technique, "TextureColor_2D_Tech");
}

TEST_F(SceneOverlayTest, AFrameOnAWindowShowsBorderHandlesAndIcons)
{
    const PointRect place = sceneBox(100, 100, 200, 100);
    frameItem(window, place);
    setProperty(1, 0, 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x800 | 0x80 | 0x20, 3, 90.0f);
    prepare();
    composer->overlays().drawFramesOnWindows(1, 1);
    composer->overlays().drawFramesOnWindows(2, 0);
    EXPECT_TRUE(render->ops.empty()) << "other passes draw nothing";
    composer->overlays().drawFramesOnWindows(1, 0);
    const std::vector<SceneOp> quads = render->only("DrawQuad");
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_TRUE(sceneSameQuad(quads[0].destination, place));
    EXPECT_EQ(quads[0].style.color, 0xFF00FF00u);
    EXPECT_EQ(quads[0].style.width, 2);
    EXPECT_EQ(quads[0].style.kind, 1);
    EXPECT_EQ(quads[0].targetKind, RTK_SWAP_CHAIN);
    EXPECT_EQ(quads[0].drawMode, 1);
    // The rotation line: from the centre up 50 pixels, turned by 90 degrees (with pi as
    // 3.1415926 the end lies a hair above 150 and is floored to 149), both moved by (-1, -1)
    const PointRect line = quads[1].destination;
    EXPECT_NEAR(line.pt[0].x, 199, 1e-6);
    EXPECT_NEAR(line.pt[0].y, 149, 1e-6);
    EXPECT_NEAR(line.pt[1].x, 249, 1e-6);
    EXPECT_NEAR(line.pt[1].y, 148, 1e-6);
    EXPECT_TRUE(sceneSameQuad(PointRect{{line.pt[0], line.pt[1], line.pt[0], line.pt[1]}}, line)) << "two points";
    EXPECT_EQ(quads[1].style.color, 0xFFFFFFFFu);
    EXPECT_EQ(quads[1].style.width, 1);

    const std::vector<int32_t> expected = {214, 214, 248, 214, 214, 214, 214, 214, 216, 215, 219, 225, 249, 223};
    EXPECT_EQ(imagesDrawn(), expected) << "speaker over muted speaker, the first state icon only";
    EXPECT_TRUE(sceneSameQuad(drawOf(248).destination, sceneBox(294.5, 94.5, 11, 11))) << "selected: second corner";
    EXPECT_TRUE(sceneSameQuad(drawOf(214, 5).destination, sceneBox(194.5, 194.5, 11, 11))) << "middle of the bottom edge";
    EXPECT_TRUE(sceneSameQuad(drawOf(216).destination, sceneBox(191.5, 141.5, 17, 17)));
    EXPECT_TRUE(sceneSameQuad(drawOf(215).destination, sceneBox(241.5, 140.5, 17, 17)));
    // Icons are 22 x 22 boxes 17 pixels below the top edge, turned by the frame's angle
    const PointRect speaker = drawOf(219).destination;
    const PointD centre{(speaker.pt[0].x + speaker.pt[3].x) / 2, (speaker.pt[0].y + speaker.pt[3].y) / 2};
    EXPECT_NEAR(centre.x, 300 - 45, 1e-6);
    EXPECT_NEAR(centre.y, 100 + 17, 1e-6);
    EXPECT_NEAR(speaker.pt[0].x, centre.x + 11, 1e-3) << "turned a quarter";
    EXPECT_NEAR(speaker.pt[0].y, centre.y - 11, 1e-3);
    EXPECT_TRUE(sceneSameQuad(drawOf(223).destination,
                              SceneGeometry::CornerBox(place, 90.0, 17, 17, 3, 11, 11)));
}

TEST_F(SceneOverlayTest, SmallFramesShowNoIcons)
{
    frameItem(window, sceneBox(10, 10, 120, 100));
    setProperty(3, 0, 0x1 | 0x4 | 0x20);
    prepare();
    composer->overlays().drawFramesOnWindows(3, 0);
    EXPECT_EQ(render->only("DrawQuad").size(), 1u);
    EXPECT_EQ(render->only("DrawQuad")[0].style.kind, 3) << "kind 3 fills the quad";
    EXPECT_EQ(imagesDrawn(), std::vector<int32_t>(8, 214)) << "handles, no icons";
}

TEST_F(SceneOverlayTest, LabelsAreRenderedIntoTheTextTextureAndAligned)
{
    const PointRect place = sceneBox(100, 50, 400, 300);
    frameItem(window, place);
    setProperty(2, 1, 0);
    frameObject->AddItem(u"right bottom", 16, 0x11, 0x22, 80, 20, 1, 2, 5);
    frameObject->AddItem(u"centred", 24, 0x33, 0x44, 100, 40, 1, 3, 3);
    frameObject->AddItem(u"hidden", 16, 0, 0, 10, 10, 0, 0, 0);
    frameObject->AddItem(u"top left", 24, 0x55, 0, 60, 30, 1, 0, 0);
    prepare();
    composer->overlays().drawFramesOnWindows(2, 1);
    const std::vector<SceneOp> texts = render->only("DrawText");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, u"right bottom");
    EXPECT_EQ(texts[0].font, composer->device().smallFont());
    EXPECT_EQ(texts[0].targetHandle, composer->device().textTexture());
    EXPECT_EQ(texts[0].color, 0x11u);
    EXPECT_TRUE(sceneSameQuad(texts[0].destination, sceneBox(0, 0, 80, 20)));
    EXPECT_EQ(texts[1].font, texts[2].font) << "the font of size 24 is made once and kept";
    EXPECT_EQ(render->CallCount("CreateFont"), 1);
    const std::vector<SceneOp> fills = render->only("FillRects");
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[1].color, 0x44u);
    EXPECT_EQ(fills[1].rects[0].right, 100);
    EXPECT_EQ(fills[1].rects[0].bottom, 40);

    std::vector<SceneOp> labels;
    for (const SceneOp &op : render->draws())
        if (op.texture == composer->device().textTexture())
            labels.push_back(op);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].targetKind, RTK_SWAP_CHAIN) << "the window again after each text";
    EXPECT_EQ(labels[0].technique, "TextureColor_2D_Tech");
    // One texture pixel per window pixel from the aligned point
    EXPECT_TRUE(sceneSameQuad(labels[0].destination, sceneBox(100 + 320, 50 + 280, 720, 300)));
    EXPECT_TRUE(sceneSameQuad(labels[1].destination, sceneBox(100 + 150, 50 + 130, 720, 300)));
    EXPECT_TRUE(sceneSameQuad(labels[2].destination, sceneBox(100, 50, 720, 300)));
}

TEST_F(SceneOverlayTest, CoordinatesAndTheFrameRateOfTheMedia)
{
    const PointRect place = sceneBox(100, 50, 400, 300);
    frameItem(window, place);
    setProperty(4, 0, 0);
    frameObject->SetShowCoordinates(1);
    frameObject->SetLabelColor(0xFFFF0000);
    const PointRect coordinates = sceneBox(12.7, -3.2, 100, 200);
    frameObject->SetRect(&coordinates);
    frameObject->SetFPSVisible(1);
    media.fps = 29.6f;
    frameObject->SetFPSSource(&media);
    prepare();
    composer->overlays().drawFramesOnWindows(4, 0);
    const std::vector<SceneOp> texts = render->only("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"(12,-3)");
    EXPECT_EQ(texts[1].text, u"(112,196)");
    EXPECT_EQ(texts[0].color, 0xFFFF0000u);
    std::vector<SceneOp> boxes;
    for (const SceneOp &op : render->draws())
        if (op.texture == composer->device().textTexture())
            boxes.push_back(op);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(sceneSameQuad(boxes[0].destination, sceneBox(100, 50, 720, 300)));
    EXPECT_TRUE(sceneSameQuad(boxes[1].destination, sceneBox(100 + 320, 50 + 280, 720, 300))) << "ends at the fourth corner";
    // 29.6 rounds to 30: blue digits in boxes above the third corner
    EXPECT_EQ(imagesDrawn(), (std::vector<int32_t>{230, 237}));
    EXPECT_TRUE(sceneSameQuad(drawOf(230).destination, SceneGeometry::CornerBox(place, 0, 11, 15, 2, 6, 10)));
    EXPECT_TRUE(sceneSameQuad(drawOf(237).destination, sceneBox(100 + 26 - 6, 350 - 15 - 10, 12, 20)));
    frameObject->SetFPSSource(nullptr);
    frameObject->ApplyPending();
}

TEST_F(SceneOverlayTest, FramesOnACanvasDrawBordersAndLabelsIntoTheCurrentTarget)
{
    auto *canvas = new CRenderTarget;
    canvas->BindCanvas();
    canvas->SetSize(1920, 1080);
    canvas->ApplyPending();
    targets.push_back(canvas);
    frameItem(canvas, sceneBox(0, 0, 300, 200));
    setProperty(3, 1, 0x1);
    frameObject->AddItem(u"a", 16, 0, 0, 50, 20, 1, 0, 0);
    prepare();
    render->SetRenderTarget(RTK_SWAP_CHAIN, window->swapChain());
    render->SetViewport(RenderViewport{5, 6, 70, 80});
    render->SetDrawMode(2);
    render->clear();
    composer->overlays().drawFramesOnCanvas(3, 0, canvas);
    EXPECT_TRUE(render->ops.empty()) << "another pass index";
    composer->overlays().drawFramesOnCanvas(3, 1, canvas);
    ASSERT_EQ(render->only("DrawQuad").size(), 1u);
    EXPECT_TRUE(imagesDrawn().empty()) << "no handles on canvases";
    composer->overlays().drawFramesOnCanvas(1, 1, canvas);
    EXPECT_TRUE(render->only("DrawText").empty()) << "labels only for frames of pass kind 1";

    setProperty(1, 1, 0);
    render->clear();
    composer->overlays().drawFramesOnCanvas(1, 1, canvas);
    ASSERT_EQ(render->only("DrawText").size(), 1u);
    std::vector<SceneOp> labels;
    for (const SceneOp &op : render->draws())
        if (op.texture == composer->device().textTexture())
            labels.push_back(op);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].targetKind, RTK_SWAP_CHAIN) << "the target of before";
    EXPECT_EQ(labels[0].viewport.x, 5);
    EXPECT_EQ(labels[0].viewport.height, 80);
    EXPECT_EQ(labels[0].technique, "TextureColor_3D_Tech") << "in the current draw mode";

    // A frame of pass kind 2 is never drawn on canvases
    setProperty(2, 0, 0);
    render->clear();
    for (int kind : {1, 2, 3, 4})
        composer->overlays().drawFramesOnCanvas(kind, 0, canvas);
    EXPECT_TRUE(render->draws().empty());
    EXPECT_TRUE(render->only("DrawQuad").empty());
}

TEST_F(SceneOverlayTest, WindowOverlaysWatermarkTestOutputAndFrameRate)
{
    window->SetWaterMark(1);
    window->SetTestOutput(1);
    window->SetFPS(1);
    window->ApplyPending();
    prepare();
    std::deque<int32_t> periods = {16, 17, 33};
    std::string logged;
    WindowOverlayInfo info;
    info.renderClock = 1700000005500LL;
    info.frameClock = 1700000005498LL;
    info.correctFps = 60.0f;
    info.globalFps = 59.6f;
    info.periodHistory = &periods;
    info.clockLog = [&](const char *text) { logged += text; };
    composer->overlays().drawWindowOverlays(info);
    EXPECT_TRUE(sceneSameQuad(drawOf(217).destination, sceneBox(0, 0, 1280, 720)));
    // Frame 30 of the second at 60 frames per second: the bar at 30 x 720 / 60
    EXPECT_EQ(logged, "开始 【30】  ");
    const std::vector<SceneOp> quads = render->only("DrawQuad");
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_TRUE(sceneSameQuad(quads[0].destination, sceneBox(0, 360, 1280, 2)));
    EXPECT_EQ(quads[0].style.color, 0xFF00FF00u);
    EXPECT_TRUE(sceneSameQuad(quads[1].destination, sceneBox(0, 160, 1280, 2)));
    EXPECT_TRUE(sceneSameQuad(quads[3].destination, sceneBox(0, 500, 1280, 2)));
    EXPECT_EQ(quads[3].style.color, 0xFF009F00u);
    const std::vector<SceneOp> texts = render->only("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"1700000005,500(498)-30");
    EXPECT_EQ(texts[0].font, composer->device().largeFont());
    const std::vector<SceneOp> lines = render->only("DrawPolyline");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[0].points[2].x, 2 * 4.0);
    EXPECT_DOUBLE_EQ(lines[0].points[2].y, 330.0);
    // 59.6 frames per second read 60
    EXPECT_TRUE(sceneSameQuad(drawOf(233).destination,
                              PointRect{{{19.5, 679.5}, {30.5, 679.5}, {19.5, 699.5}, {30.5, 699.5}}}));
    EXPECT_TRUE(sceneSameQuad(drawOf(237).destination,
                              PointRect{{{34.5, 679.5}, {45.5, 679.5}, {34.5, 699.5}, {45.5, 699.5}}}));
}

TEST_F(SceneOverlayTest, MarkerPixelsAtTheTopRightOfEverySpliceCell)
{
    prepare();
    COverlayPainter::setMarkerCounter(0);
    WindowMarkerRecord record;
    record.window = 0x7100001;
    record.preventCrash = 1;
    record.syncTimestamp = 1;
    record.clockBits = 0x1234;
    record.displayNumber = 0x1FF;
    record.rows = 2;
    record.columns = 3;
    record.width = 300;
    record.height = 200;
    composer->overlays().drawWindowMarkers(record);
    const std::vector<SceneOp> fills = render->only("FillRects");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].color, 0xFF004D4Bu);
    ASSERT_EQ(fills[0].rects.size(), 6u);
    const int32_t xs[] = {100, 200, 300};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            const RectI &pixel = fills[0].rects[r * 3 + c];
            EXPECT_EQ(pixel.left, xs[c] - 1);
            EXPECT_EQ(pixel.right, xs[c]);
            EXPECT_EQ(pixel.top, r * 100);
            EXPECT_EQ(pixel.bottom, r * 100 + 1);
            EXPECT_EQ(fills[1].rects[r * 3 + c].left, xs[c] - 2);
        }
    }
    EXPECT_EQ(fills[1].color, 0xFFFF1234u) << "display number modulo 256, then the clock's low 16 bits";

    // The counter rises by 3 for every call and wraps below 255
    std::vector<uint32_t> reds;
    record.syncTimestamp = 0;
    record.rows = 0;
    for (int i = 0; i < 85; ++i) {
        render->clear();
        composer->overlays().drawWindowMarkers(record);
        const std::vector<SceneOp> one = render->only("FillRects");
        ASSERT_EQ(one.size(), 1u);
        ASSERT_EQ(one[0].rects.size(), 1u) << "one cell without a splice";
        reds.push_back((one[0].color >> 16) & 0xFF);
    }
    EXPECT_EQ(reds[0], 3u);
    EXPECT_EQ(reds[1], 6u);
    EXPECT_EQ(reds[83], 252u);
    EXPECT_EQ(reds[84], 0u);
    EXPECT_EQ(COverlayPainter::markerCounter(), 3);
}
