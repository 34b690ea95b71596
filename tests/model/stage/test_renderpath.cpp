// The render path of a switch on the real engine: a canvas drawn into an output window straight
// and through the window's real texture, read back from the window.

#include <QCoreApplication>
#include <QHash>

#include "framestepping.h"
#include "engine/core/izorvanerendertarget.h"
#include "rectsengine.h"
#include "stageprobe.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zrenderrealtexture.h"
#include "model/rects/zrendercutcontroller.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrendertargets.h"
#include "model/stage/zrenderwindow.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "zvtestenv.h"
#include "model/stage/zwindowrenderpath.h"

using rectstest::box;
using rectstest::boxMismatches;

namespace stagetest {

constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Blue = qRgb(0, 0, 255);

class RenderPath : public rectstest::RectsEngine
{
protected:
    void SetUp() override
    {
        RectsEngine::SetUp();
        stage = std::make_unique<ZStageItem>("{7B0C1D2E-0000-4000-8000-0000000000E1}", "RealStage");
        stage->setCanvasSize(QSize(320, 180));
        window = newOutputWindow(320, 180);
    }

    void TearDown() override
    {
        whileStepping([this] {
            windows.clear();
            stage.reset();
        });
        RectsEngine::TearDown();
    }

    static void whileStepping(const std::function<void()> &call) { whileSteppingFrames(call); }

    ZRenderWindow *newOutputWindow(int w, int h)
    {
        static unsigned long long next = 0x7400001;
        windows.push_back(std::make_unique<ZRenderWindow>(next++));
        ZRenderWindow *made = windows.back().get();
        made->setName(QStringLiteral("输出窗口"));
        made->resize(w, h);
        return made;
    }

    // A canvas of the stage with the red picture at (x, y, 64 x 64).
    ZCanvasItem *redCanvas(const QString &name, double x, double y)
    {
        ZCanvasItem *made = stage->createCanvas(ZSafeObjectRegistry::createGuid(), name);
        st_RenderRectInfo info;
        info.srcObj = picture;
        info.srcType = 1;
        info.srcRect = box(0, 0, 64, 64);
        info.dstObj = static_cast<IZorvaneRenderObject *>(made->renderTarget());
        info.dstRect = box(x, y, 64, 64);
        EXPECT_NE(ZRenderRectManager::instance()->addRenderRect(info), nullptr);
        return made;
    }

    // A screen's direct rect: the whole canvas into the whole window.
    ZRenderRectBase *screenRect(ZCanvasItem *source, ZRenderWindow *target)
    {
        st_RenderRectInfo info;
        info.srcObj = source->renderTarget();
        info.srcType = 1;
        info.dstObj = target;
        info.srcRect = box(0, 0, 320, 180);
        info.dstRect = box(0, 0, target->size().width(), target->size().height());
        info.mode = 4;
        return ZRenderRectManager::instance()->addRenderRect(info);
    }

    QImage shown(ZRenderWindow *target) { return capture(zrendertargets::targetOf(target)); }

    std::unique_ptr<ZStageItem> stage;
    std::vector<std::unique_ptr<ZRenderWindow>> windows;
    ZRenderWindow *window = nullptr;
};

// The engine draws real-texture pictures of a canvas into windows only, so the texture shows its
// own background: the window's colour when the texture was made.
TEST_F(RenderPath, TheTexturePathTakesOverTheWindowUntilItEnds)
{
    ZCanvasItem *c = redCanvas("c", 100, 50);
    ZRenderRectBase *direct = screenRect(c, window);
    ASSERT_TRUE(direct);
    EXPECT_EQ(boxMismatches(shown(window), 100, 50, 164, 114, Red, Black), 0);
    EXPECT_EQ(c->outputWindows(), (QList<ZRenderWindow *>{window}));

    window->setBackColor(0xff0000ffu);
    ZRenderRectBase *path = buildWindowRenderPath(c, window, true);
    window->setBackColor(0xff000000u);
    ASSERT_TRUE(path);
    ZRenderRealTexture *texture = window->realTextureOf(c->renderTarget());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name(), "RealTexture_输出窗口");
    EXPECT_EQ(texture->size(), QSize(320, 180));
    EXPECT_EQ(path->name(), "RealTexture[RealTexture_输出窗口]->Window[输出窗口]");
    ASSERT_EQ(texture->renderCount(), 2);
    EXPECT_EQ(texture->getRenderRectAt(0)->name(), "Canvas[c]->RealTexture[RealTexture_输出窗口]");
    EXPECT_FALSE(direct->isVisible());
    EXPECT_EQ(boxMismatches(shown(window), 0, 0, 320, 180, Blue, Black), 0) << "the texture covers the window";

    whileStepping([&] { endWindowRenderPath(c, window, true); });
    EXPECT_EQ(window->realTextureCount(), 0);
    EXPECT_TRUE(direct->isVisible());
    EXPECT_FALSE(ZRenderRectManager::instance()->renderRectExisted(path));
    EXPECT_EQ(boxMismatches(shown(window), 100, 50, 164, 114, Red, Black), 0);
}

TEST_F(RenderPath, AHiddenPathHidesTheCanvasUntilItEnds)
{
    ZCanvasItem *c = redCanvas("c", 0, 0);
    ZRenderRectBase *direct = screenRect(c, window);
    ASSERT_TRUE(buildWindowRenderPath(c, window, false));
    EXPECT_EQ(boxMismatches(shown(window), 0, 0, 0, 0, Red, Black), 0) << "all black";
    whileStepping([&] { endWindowRenderPath(c, window, false); });
    EXPECT_FALSE(direct->isVisible());
    EXPECT_EQ(boxMismatches(shown(window), 0, 0, 0, 0, Red, Black), 0);
}

TEST_F(RenderPath, EndingWithoutAPathChangesNothing)
{
    ZCanvasItem *c = redCanvas("c", 0, 0);
    ZRenderRectBase *direct = screenRect(c, window);
    direct->setVisible(false, true);
    endWindowRenderPath(c, window, true);
    EXPECT_FALSE(direct->isVisible());
    EXPECT_EQ(buildWindowRenderPath(c, nullptr, true), nullptr);
}

// A canvas opened hidden and brought onto its screen by its screen's rect counts as shown; hiding
// it on its stage takes it off the screen's window (the engine draws a rect whatever its source's
// own flag says) and leaves the editing view's rect, showing it brings it back.
TEST_F(RenderPath, HidingACanvasOnItsStageTakesItOffItsScreens)
{
    ZRenderWindow *view = newOutputWindow(320, 180);
    ZCanvasItem *c = redCanvas("c", 100, 50);
    c->start(false);
    EXPECT_FALSE(c->isVisibleOn(stage.get())) << "no screen draws it yet";
    ZMonitorItem screen(QStringLiteral("{6C1D0000-0000-4000-8000-0000000000E5}"));
    ZRenderRectBase *onScreen = screenRect(c, window);
    ZRenderRectBase *editing = screenRect(c, view);
    ASSERT_TRUE(onScreen && editing);
    onScreen->info().owner = &screen;
    EXPECT_TRUE(c->isVisibleOn(stage.get())) << "the screen's rect shows it";

    c->setVisibleOnStage(false);
    EXPECT_FALSE(onScreen->isVisible());
    EXPECT_TRUE(editing->isVisible());
    EXPECT_FALSE(c->isVisibleOn(stage.get()));
    EXPECT_EQ(boxMismatches(shown(window), 0, 0, 0, 0, Red, Black), 0) << "all black";
    EXPECT_EQ(boxMismatches(shown(view), 100, 50, 164, 114, Red, Black), 0);

    c->setVisibleOnStage(true);
    EXPECT_TRUE(onScreen->isVisible());
    EXPECT_TRUE(c->isVisibleOn(stage.get()));
    EXPECT_EQ(boxMismatches(shown(window), 100, 50, 164, 114, Red, Black), 0);
    whileStepping([&] { ZRenderRectManager::instance()->removeRenderRects({onScreen}); });
}

// Showing a canvas on one window leaves its other windows alone; the state is that window's rect's
TEST_F(RenderPath, ACanvasIsShownOrHiddenOnOneOfItsWindows)
{
    ZRenderWindow *second = newOutputWindow(320, 180);
    ZCanvasItem *c = redCanvas("c", 100, 50);
    ZRenderRectBase *first = screenRect(c, window);
    ZRenderRectBase *other = screenRect(c, second);
    ASSERT_TRUE(first && other);
    IZorvaneRenderObject *secondTarget = second->coreObject();
    EXPECT_TRUE(c->isVisibleOn(secondTarget));
    other->setHighLight(false);
    EXPECT_FALSE(c->isHighLightOn(secondTarget));
    EXPECT_TRUE(c->isHighLightOn(window->coreObject()));

    Probe probe({1016});
    c->setVisibleOn(secondTarget, false);
    EXPECT_FALSE(other->isVisible());
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(c->isVisibleOn(secondTarget));
    EXPECT_EQ(boxMismatches(shown(second), 0, 0, 0, 0, Red, Black), 0) << "all black";
    EXPECT_EQ(boxMismatches(shown(window), 100, 50, 164, 114, Red, Black), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(probe.count(1016), 1);
    EXPECT_EQ(probe.payloadOf<QObject *>(1016), static_cast<QObject *>(c));

    // A target the canvas is not drawn into, or none, changes nothing and posts nothing
    ZRenderWindow *unused = newOutputWindow(64, 64);
    c->setVisibleOn(unused->coreObject(), false);
    c->setVisibleOn(nullptr, false);
    EXPECT_FALSE(c->isVisibleOn(static_cast<const IZorvaneRenderObject *>(nullptr)));
    EXPECT_FALSE(c->isHighLightOn(unused->coreObject()));
    EXPECT_TRUE(first->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.count(1016), 1);
}

// The texture's copies stack as the screens' layers do, whatever order the screens were made in;
// rects of no screen come first and every rect keeps its place among its equals
TEST_F(RenderPath, CopiesStackInTheScreensLayerOrder)
{
    struct Case
    {
        const char *name;
        QList<int> layers; // per rect in made order; -1 no screen
        QList<int> expected; // made indexes in the sorted order
    };
    const Case cases[] = {
        {"two screens made out of order", {1, 0}, {1, 0}},
        {"a rect of no screen between screens", {2, -1, 0, 1}, {1, 2, 3, 0}},
        {"equal layers keep their order", {1, 1, -1, 0, -1}, {2, 4, 3, 0, 1}},
        {"one rect", {5}, {0}},
    };
    for (const Case &c : cases) {
        QList<ZRenderRectBase *> rects;
        QHash<ZRenderRectBase *, int> layerOf;
        for (int layer : c.layers) {
            ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(st_RenderRectInfo());
            ASSERT_TRUE(rect);
            rects.append(rect);
            layerOf.insert(rect, layer);
        }
        QList<ZRenderRectBase *> sorted = rects;
        sortByScreenLayer(sorted, [&layerOf](ZRenderRectBase *rect) { return layerOf.value(rect, -1); });
        QList<int> order;
        for (ZRenderRectBase *rect : sorted)
            order.append(rects.indexOf(rect));
        EXPECT_EQ(order, c.expected) << c.name;
        for (ZRenderRectBase *rect : rects)
            ZRenderRectManager::instance()->removeRenderRect(rect);
    }
}

TEST_F(RenderPath, TwoCanvasesOnOneWindowGetTwoTextures)
{
    ZCanvasItem *a = redCanvas("a", 0, 0);
    ZCanvasItem *b = redCanvas("b", 200, 100);
    screenRect(a, window);
    screenRect(b, window);
    screenRect(b, window);
    EXPECT_EQ(b->outputWindows().size(), 1) << "drawn twice, listed once";
    ASSERT_TRUE(buildWindowRenderPath(a, window, true));
    ASSERT_TRUE(buildWindowRenderPath(b, window, true));
    EXPECT_EQ(window->realTextureCount(), 2);
    EXPECT_NE(window->realTextureOf(a->renderTarget()), window->realTextureOf(b->renderTarget()));
    EXPECT_EQ(window->realTextureOf(b->renderTarget())->renderCount(), 3);
    EXPECT_EQ(window->realTextureOf(a->renderTarget())->name(), window->realTextureOf(b->renderTarget())->name());
}

TEST_F(RenderPath, AWindowWithoutScreensGetsAnEmptyTexture)
{
    ZCanvasItem *c = redCanvas("c", 0, 0);
    ZRenderRectBase *path = buildWindowRenderPath(c, window, true);
    ASSERT_TRUE(path);
    EXPECT_EQ(window->realTextureOf(c->renderTarget())->renderCount(), 1);
}

TEST_F(RenderPath, ResizingTheWindowStretchesTheTextureRect)
{
    ZCanvasItem *c = redCanvas("c", 0, 0);
    screenRect(c, window);
    window->setBackColor(0xff0000ffu);
    ZRenderRectBase *path = buildWindowRenderPath(c, window, true);
    ASSERT_TRUE(path);
    window->setBackColor(0xff000000u);
    window->resize(640, 360);
    EXPECT_TRUE(pointRectEquals(path->baseDstRect(), box(0, 0, 640, 360)));
    EXPECT_EQ(window->realTextureOf(c->renderTarget())->size(), QSize(320, 180));
    EXPECT_EQ(boxMismatches(shown(window), 0, 0, 640, 360, Blue, Black), 0) << "the texture is stretched";
}

TEST_F(RenderPath, BlackScreenFadesTheOutputsAndBack)
{
    ZCanvasItem *c = redCanvas("c", 100, 50);
    ZRenderRectBase *direct = screenRect(c, window);
    ZRenderRectBase *edit = screenRect(c, newOutputWindow(320, 180));
    edit->info().mode = 1;
    bool finished = false;
    ASSERT_TRUE(ZStageItem::switchBlack(stage.get(), true, renderClock(), [&] { finished = true; }, 0));
    EXPECT_EQ(window->realTextureCount(), 1);
    whileStepping([&] { EXPECT_TRUE(zvtest::waitUntil([&] { return finished; }, 10000)); });
    ASSERT_TRUE(finished);
    EXPECT_EQ(window->realTextureCount(), 0);
    EXPECT_FALSE(direct->isVisible());
    EXPECT_TRUE(edit->isVisible()) << "edit views are not touched";
    EXPECT_EQ(boxMismatches(shown(window), 0, 0, 0, 0, Red, Black), 0);

    finished = false;
    ASSERT_TRUE(ZStageItem::switchBlack(stage.get(), false, renderClock(), [&] { finished = true; }, 0));
    whileStepping([&] { EXPECT_TRUE(zvtest::waitUntil([&] { return finished; }, 10000)); });
    ASSERT_TRUE(finished);
    EXPECT_TRUE(direct->isVisible());
    EXPECT_EQ(boxMismatches(shown(window), 100, 50, 164, 114, Red, Black), 0);
}

} // namespace stagetest
