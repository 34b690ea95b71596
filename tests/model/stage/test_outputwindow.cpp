// Output windows: placement on the display outputs (the second at pixel ratio 1.5), the shared
// lock, the operator's actions and the rects that draw each screen's canvas regions into them.

#include <QAction>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "outputfixture.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanerendertarget.h"
#include "surfaces/views/zanalogmonitor.h"
#include "model/stage/zdeformergemanager.h"
#include "surfaces/views/zdeformergepage.h"
#include "model/stage/zcanvasitem.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "model/stage/zoutputplatform.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zpointrect.h"
#include "model/stage/zrenderwindow.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/stage/zscreenitem.h"
#include "model/stage/zstageitem.h"
#include "surfaces/views/zsurfacesviewsinit.h"
#include "zvtestenv.h"
#include "zvsettingschange.h"

namespace {
// Before the application exists, as the launcher does. The second X screen gets the pixel ratio
// 1.5 (Qt gives the X server's two screens one name, so the first takes the same ratio).
const bool prepared = [] {
    prepareOutputWindowPlatform();
    if (!qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"))
        qputenv("QT_SCREEN_SCALE_FACTORS", "1;1.5");
    return true;
}();
} // namespace

namespace outputtest {

constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Black = qRgb(0, 0, 0);

// Counts the 1 x 1 pre-placements of a shown window.
class TinyResizes : public QObject
{
public:
    explicit TinyResizes(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~TinyResizes() override { m_widget->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && static_cast<QResizeEvent *>(event)->size() == QSize(1, 1))
            ++count;
        return false;
    }

private:
    QWidget *m_widget;
};

// Counts messages of one id.
class Messages : public QObject
{
public:
    explicit Messages(int id) : m_id(id) { ZMsgEngine::instance()->subscribe(this, id); }
    ~Messages() override { ZMsgEngine::instance()->removeReceiver(this); }
    int count = 0;

protected:
    void customEvent(QEvent *event) override { count += int(event->type()) == m_id ? 1 : 0; }

private:
    int m_id;
};

class OutputWindow : public OutputFixture
{
protected:
    ZMonitorItem *addMonitor(const st_MonitorInfoStru &info) { return ZMonitorManager::instance()->addMonitor(info); }
    ZMonitorItem *addScreen(const st_MonitorInfoStru &info) { return ZMonitorManager::instance()->addScreen(info); }
    ZAnalogMonitor *bound(ZMonitorItem *monitor)
    {
        ZAnalogMonitor *window = ZAnalogMonitor::of(ZMonitorManager::instance()->takeFreeOutputWindow());
        window->bindMonitor(monitor);
        return window;
    }
    static QStringList menuTexts(ZAnalogMonitor *window)
    {
        QMenu menu;
        window->fillContextMenu(&menu);
        QStringList texts;
        for (QAction *action : menu.actions())
            texts << action->text();
        return texts;
    }
};

TEST_F(OutputWindow, WindowsStartLockedAndOneMenuUnlocksThemAll)
{
    ZAnalogMonitor *first = bound(addMonitor(record("M1", 0, 0, 320, 180)));
    ZAnalogMonitor *second = bound(addMonitor(record("M2", 320, 0, 320, 180)));
    EXPECT_EQ(menuTexts(first), (QStringList{"解锁窗口", "还原"}));
    const QPoint start = first->pos();
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QMouseEvent held(QEvent::MouseMove, QPointF(60, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(first, &held);
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    EXPECT_EQ(first->pos(), start) << "locked";

    QMenu menu;
    first->fillContextMenu(&menu);
    menu.actions().first()->trigger();
    EXPECT_FALSE(ZAnalogMonitor::outputsLocked());
    EXPECT_EQ(menuTexts(second), (QStringList{"锁定窗口", "还原"}));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(second, &press);
    const QPoint before = second->pos();
    QCoreApplication::sendEvent(second, &move);
    EXPECT_EQ(second->pos(), before + QPoint(50, 30));
}

// "OutputTop" changed while the windows are shown: each takes it at once, both ways, down to the
// native window, and stays shown
TEST_F(OutputWindow, ShownWindowsFollowTheStayOnTopSetting)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("OutputTop"), true);
    QList<ZAnalogMonitor *> windows{bound(addMonitor(record("M1", 0, 0, 320, 180))),
                                    bound(addMonitor(record("M2", 320, 0, 320, 180)))};
    const auto all = [&](bool onTop) {
        for (ZAnalogMonitor *window : windows) {
            QWindow *native = window->windowHandle();
            if (!window->isVisible() || !native || !native->isVisible()
                || bool(window->windowFlags() & Qt::WindowStaysOnTopHint) != onTop
                || bool(native->flags() & Qt::WindowStaysOnTopHint) != onTop)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(zvtest::waitUntil([&] { return all(true); }, 10000));
    for (bool onTop : {false, true}) {
        SCOPED_TRACE(onTop ? "on" : "off");
        zvtest::changeSettings({{QStringLiteral("OutputTop"), onTop}});
        EXPECT_TRUE(zvtest::waitUntil([&] { return all(onTop); }, 10000));
    }
}

TEST_F(OutputWindow, RestoreTakesTheStoredRectWithoutTheRatio)
{
    st_MonitorInfoStru info = record("M1", 0, 0, 320, 180);
    info.iBindPort = 1;
    info.originalrect = QRect(1920, 0, 3840, 2160);
    ZAnalogMonitor *window = bound(addMonitor(info));
    EXPECT_EQ(window->geometry(), QRect(1920, 0, 2560, 1440));
    QMenu menu;
    window->fillContextMenu(&menu);
    menu.actions().at(1)->trigger();
    EXPECT_EQ(window->geometry(), QRect(1920, 0, 3840, 2160));
}

TEST_F(OutputWindow, APortOnTheScaledScreenDividesTheSizeAndPlacesOnce)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "the shared X server has two screens";
    ASSERT_DOUBLE_EQ(screens.at(1)->devicePixelRatio(), 1.5);

    redCanvas("c", 0, 0);
    st_MonitorInfoStru info = record("M1", 0, 0, 320, 180);
    info.iBindPort = 1;
    info.originalrect = QRect(1920, 0, 3840, 2160);
    ZMonitorItem *monitor = addMonitor(info);
    ZMonitorItem *screen = addScreen(record("S1", 0, 0, 320, 180));
    ZAnalogMonitor *window = bound(monitor);
    EXPECT_EQ(window->geometry(), QRect(1920, 0, 2560, 1440));
    EXPECT_EQ(monitor->bindedAnalog(), window);
    EXPECT_TRUE(window->isVisible());
    ZRenderRectBase *kept = screen->getRenderRectAt(0);
    ASSERT_NE(kept, nullptr);

    // A shown window: the pre-placement is seen as a 1 x 1 resize
    TinyResizes tiny(window);
    window->bindMonitor(monitor);
    EXPECT_EQ(tiny.count, 0) << "same port, same screen: no second pre-placement";
    EXPECT_TRUE(ZRenderRectManager::instance()->renderRectExisted(kept)) << "the same monitor keeps its rects";
    EXPECT_EQ(screen->renderCount(), 1) << "rebuilt in place";
    monitor->setBindPort(0);
    window->bindMonitor(monitor);
    EXPECT_EQ(tiny.count, 1) << "another port";
}

TEST_F(OutputWindow, APortOutsideTheScreensKeepsTheSize)
{
    st_MonitorInfoStru info = record("M1", 0, 0, 320, 180);
    info.iBindPort = 7;
    info.originalrect = QRect(40, 30, 640, 360);
    ZAnalogMonitor *window = bound(addMonitor(info));
    EXPECT_EQ(window->geometry(), QRect(40, 30, 640, 360));
    TinyResizes tiny(window);
    window->bindMonitor(window->monitor());
    EXPECT_EQ(tiny.count, 0);
}

TEST_F(OutputWindow, FreeingHidesTheWindowAndKeepsItsEngineWindow)
{
    ZMonitorItem *monitor = addMonitor(record("M1", 0, 0, 320, 180));
    ZAnalogMonitor *window = bound(monitor);
    ZRenderWindow *engineWindow = window->renderWindow();
    ASSERT_NE(engineWindow, nullptr);
    EXPECT_EQ(engineWindow->size(), QSize(320, 180));
    window->bindMonitor(nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(monitor->bindedAnalog(), nullptr);
    EXPECT_EQ(window->renderWindow(), engineWindow);
    EXPECT_FALSE(engineWindow->isVisible());
    EXPECT_EQ(ZMonitorManager::instance()->takeFreeOutputWindow(), window) << "a free window is reused";
}

TEST_F(OutputWindow, APlainDoubleClickSends3201)
{
    ZAnalogMonitor *window = bound(addMonitor(record("M1", 0, 0, 320, 180)));
    Messages doubleClicks(3201);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(doubleClicks.count, 1);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
    EXPECT_EQ(doubleClicks.count, 1) << "with Alt the warp pages are asked for instead";
}

TEST_F(OutputWindow, AltDoubleClickSwitchesPlainScreensToWarp)
{
    ZMonitorItem *monitor = addMonitor(record("M1", 100, 50, 960, 540));
    ZMonitorItem *screen = addScreen(record("S1", 100, 50, 480, 270));
    ZMonitorItem *other = addScreen(record("S2", 580, 320, 480, 270));
    ZAnalogMonitor *window = bound(monitor);
    window->setGeometry(0, 0, 960, 540);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::AltModifier, QPoint(10, 10));
    EXPECT_EQ(screen->transform(), ScreenTransformProjection);
    EXPECT_EQ(other->transform(), ScreenTransformNone) << "not under the click";
}

TEST_F(OutputWindow, AltDoubleClickOpensOneWarpPagePerScreenUnderIt)
{
    ZMonitorItem *monitor = addMonitor(record("M1", 100, 50, 960, 540));
    ZMonitorItem *lower = addScreen(record("S1", 100, 50, 480, 270));
    ZMonitorItem *upper = addScreen(record("S2", 100, 50, 240, 135));
    ZAnalogMonitor *window = bound(monitor);
    window->setGeometry(0, 0, 960, 540);
    QMap<ZMonitorItem *, QPointer<QObject>> &pages = DeforMergeManagerGetter()->getPageMap();
    const QPoint click(10, 10);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::AltModifier, click);
    ASSERT_TRUE(pages.value(lower));
    ASSERT_TRUE(pages.value(upper));
    ZDeforMergePage *first = qobject_cast<ZDeforMergePage *>(pages.value(lower));
    EXPECT_EQ(first->windowTitle(), "投影融合-S1");
    EXPECT_EQ(first->parent(), window);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(qobject_cast<ZDeforMergePage *>(pages.value(upper))->pos() - first->pos(), QPoint(40, 40)) << "the next page steps down";
    EXPECT_EQ(first->monitor(), lower);

    // Clicked again: the open pages come forward, none is added
    QTest::mouseDClick(window, Qt::LeftButton, Qt::AltModifier, click);
    EXPECT_EQ(pages.value(lower).data(), first);
    EXPECT_EQ(window->findChildren<ZDeforMergePage *>().size(), 2);

    // A removed screen takes its page with it
    QPointer<ZDeforMergePage> gone = first;
    // The page's engine files go on the render thread
    whileStepping([lower] { ZMonitorManager::instance()->removeScreen(lower); });
    EXPECT_TRUE(gone.isNull());
    EXPECT_FALSE(pages.contains(lower));
    pages.clear();
}

// Every canvas of the real stage with an engine target gets one kind-4 rect per open screen (the
// background canvas has none until something is drawn on it), and the engine draws the screen's
// region into the X window.
TEST_F(OutputWindow, EachScreenDrawsItsCanvasRegionIntoTheWindow)
{
    redCanvas("c", 100, 50);
    ZMonitorItem *monitor = addMonitor(record("M1", 0, 0, 320, 180));
    ZMonitorItem *screen = addScreen(record("S1", 0, 0, 320, 180));
    st_MonitorInfoStru closed = record("S2", 0, 0, 320, 180);
    closed.bClosed = true;
    addScreen(closed);
    // The engine's test pattern off
    ZConfiger::instance()->setConfigValue(QStringLiteral("DrawLine"), false);
    ZAnalogMonitor *window = bound(monitor);
    window->updatePlayErea(true);

    const QList<ZRenderRectBase *> rects = screen->getRenderRectList();
    ASSERT_EQ(rects.size(), 1);
    QStringList names;
    for (ZRenderRectBase *rect : rects) {
        names << rect->name();
        EXPECT_EQ(rect->group(), 4);
        EXPECT_EQ(rect->info().dstObj.object(), window->renderWindow());
        EXPECT_FALSE(rect->isVisible()) << "a canvas without program stays hidden";
    }
    EXPECT_EQ(names, (QStringList{"Canvas[c(S1)]->Window[输出窗口]"}));
    EXPECT_EQ(stage->backgroundCanvas()->renderTarget(), nullptr);
    EXPECT_EQ(ZMonitorManager::instance()->screenList().at(1)->renderCount(), 0) << "closed screens get none";

    rects.first()->setVisible(true, true);
    // The engine's 320 x 180 picture fills the window's pixels
    const qreal ratio = window->devicePixelRatioF();
    const auto at = [ratio](int v) { return int(v * ratio); };
    const QImage shown = shownOnScreen(window, QPoint(at(120), at(70)), Red);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(at(320), at(180)));
    // Edges of the stretched picture blend: one pixel left out around the box
    EXPECT_EQ(rectstest::boxMismatches(shown.copy(at(100) + 1, at(50) + 1, at(64) - 2, at(64) - 2), 0, 0, 0, 0, Red, Red), 0);
    EXPECT_EQ(rectstest::boxMismatches(shown.copy(0, 0, at(100) - 1, at(180)), 0, 0, 0, 0, Black, Black), 0);
}

TEST_F(OutputWindow, ACanvasAddedToTheRealStageReachesTheBoundWindowOnly)
{
    ZMonitorItem *monitor = addMonitor(record("M1", 0, 0, 320, 180));
    ZMonitorItem *screen = addScreen(record("S1", 0, 0, 320, 180));
    ZAnalogMonitor *free = ZAnalogMonitor::of(ZMonitorManager::instance()->takeFreeOutputWindow());
    ASSERT_EQ(screen->renderCount(), 0);
    stage->createCanvas(ZSafeObjectRegistry::createGuid(), "late");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(screen->renderCount(), 0) << "no monitor bound";
    free->bindMonitor(monitor);
    const int drawn = screen->renderCount();
    EXPECT_EQ(drawn, 1);
    stage->createCanvas(ZSafeObjectRegistry::createGuid(), "later");
    EXPECT_EQ(screen->renderCount(), drawn + 1);
    ZStageItem *preedit = ZStageManager::instance()->findStage(ZStageIds::PreeditStage);
    ASSERT_NE(preedit, nullptr);
    preedit->createCanvas(ZSafeObjectRegistry::createGuid(), "pre");
    EXPECT_EQ(screen->renderCount(), drawn + 1) << "the pre-edit stage is not on the outputs";
}

TEST_F(OutputWindow, AScreenOnARotatedPlaceIsDrawnInTheMonitorsFrame)
{
    const PointRect monitor = rectstest::box(100, 50, 400, 200);
    const PointRect screen = rectstest::box(150, 70, 100, 50);
    const PointRect frame = ZAnalogMonitor::monitorFrameRect(monitor, screen);
    EXPECT_TRUE(pointRectEquals(frame, rectstest::box(50, 20, 100, 50)));
}

TEST_F(OutputWindow, TheSloganBoxCountsEmptyLines)
{
    EXPECT_EQ(ZAnalogMonitor::sloganBoxHeight(QStringLiteral("a\r\n\r\nb"), 100), 300);
    EXPECT_EQ(ZAnalogMonitor::sloganBoxHeight(QStringLiteral("one"), 100), 100);
}

TEST_F(OutputWindow, TheBackgroundTurnsBlackWhileMoreThanOneProjectDocumentIsAlive)
{
    QPixmap background(1920, 2160);
    background.fill(QColor(200, 30, 40));
    const QPoint probe(20, 20);
    EXPECT_EQ(ZAnalogMonitor::composeBackground(background, QStringLiteral("show"), 1).toImage().pixel(probe),
              qRgb(200, 30, 40));
    EXPECT_EQ(ZAnalogMonitor::composeBackground(background, QStringLiteral("show"), 2).toImage().pixel(probe),
              qRgb(0, 0, 0));
    // Without a picture the window is black whatever the count; the stored picture is untouched
    EXPECT_EQ(ZAnalogMonitor::composeBackground(QPixmap(), QString(), 1).toImage().pixel(probe), qRgb(0, 0, 0));
    EXPECT_EQ(background.toImage().pixel(probe), qRgb(200, 30, 40));
    // The slogan is drawn in its colour in the box from y 1780
    const QImage withSlogan = ZAnalogMonitor::composeBackground(background, QStringLiteral("██████"), 2).toImage();
    bool sloganSeen = false;
    for (int x = 0; x < withSlogan.width() && !sloganSeen; x += 4)
        sloganSeen = withSlogan.pixel(x, 1830) == qRgb(0xFF, 0xDC, 0x5B);
    EXPECT_TRUE(sloganSeen);
}

// Making an output's engine window runs no event loop: nothing queued (a project's close, the
// output's removal) frees the window while it is being made
TEST_F(OutputWindow, MakingTheEngineWindowRunsNoEventLoop)
{
    ZMonitorItem *monitor = addMonitor(record("M1", 0, 0, 320, 180));
    ZAnalogMonitor *window = ZAnalogMonitor::of(ZMonitorManager::instance()->takeFreeOutputWindow());
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    window->bindMonitor(monitor);
    ASSERT_NE(window->renderWindow(), nullptr);
    EXPECT_FALSE(ran) << "an event loop ran while the window was made";
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(OutputWindow, ReleasingAMonitorDestroysItsWindow)
{
    ZMonitorItem *monitor = addMonitor(record("M1", 0, 0, 320, 180));
    bound(monitor);
    EXPECT_EQ(ZMonitorManager::instance()->windowsInUse().size(), 1);
    // Destroying the engine window waits for the render thread
    whileStepping([monitor] { ZMonitorManager::instance()->removeMonitor(monitor); });
    EXPECT_EQ(ZMonitorManager::instance()->pooledWindowCount(), 0);
    EXPECT_TRUE(ZMonitorManager::instance()->monitorList().isEmpty());
}

// The pool makes its windows through the maker the views install at wiring; without one it makes
// none
TEST_F(OutputWindow, ThePoolMakesItsWindowsThroughTheInstalledMaker)
{
    ZMonitorManager *manager = ZMonitorManager::instance();
    const int pooled = manager->pooledWindowCount();
    installOutputWindowMaker(nullptr);
    IOutputWindow *none = manager->takeFreeOutputWindow();
    installOutputWindow();
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(manager->pooledWindowCount(), pooled);

    IOutputWindow *window = manager->takeFreeOutputWindow();
    ASSERT_NE(ZAnalogMonitor::of(window), nullptr);
    EXPECT_EQ(window->windowObject(), ZAnalogMonitor::of(window));
    EXPECT_EQ(window->monitor(), nullptr);
    EXPECT_EQ(manager->pooledWindowCount(), pooled + 1);
    EXPECT_EQ(manager->takeFreeOutputWindow(), window) << "a free window is reused";
    manager->releaseOutputWindow(window);
    EXPECT_EQ(manager->pooledWindowCount(), pooled);
}

// A window whose visual no EGL config names (as a toolkit's GLX visual) is drawn through a config
// of its depth.
TEST_F(OutputWindow, AWindowOfAVisualNoConfigNamesIsStillDrawn)
{
    ForeignVisualWindow foreign(160, 90);
    ASSERT_NE(foreign.id(), 0u) << "the server offers a depth-24 visual no EGL config names";
    IZorvaneRenderTarget *target = nullptr;
    ASSERT_EQ(engine()->CreateRenderTarget(&target), S_OK);
    target->BindWindow(HWND(foreign.id()));
    target->SetSize(160, 90);
    target->SetBackColor(0xFF00FF00u);
    target->SetVisible(1);
    QImage image;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        runFrames(1);
        image = foreign.shown();
        if (!image.isNull() && (image.pixel(80, 45) & 0xffffffu) == 0x00ff00u)
            break;
    }
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(80, 45) & 0xffffffu, 0x00ff00u);
    whileStepping([&] { engine()->RemoveRenderTarget(target); });
    target->Release();
}

} // namespace outputtest
