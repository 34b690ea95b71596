// Warp and blend on a real output window: a screen's stored blend band darkens the left of its
// output as the X server shows it, and a projection drag in the editor page opened by Alt+double
// click moves the picture on the output.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include "meshfold/ccoloradjust.h"
#include "meshfold/cimageprojectionwarp.h"
#include "meshfold/cimagewarp.h"
#include "outputfixture.h"
#include "xwindowimage.h"
#include "rectsengine.h"
#include "surfaces/views/zanalogmonitor.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zdeformergemanager.h"
#include "surfaces/views/zdeformergepage.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "model/rects/zrenderrectbase.h"

namespace outputtest {

namespace {

constexpr QRgb WarpRed = qRgb(255, 0, 0);
constexpr QRgb WarpBlack = qRgb(0, 0, 0);

} // namespace

class WarpOutput : public OutputFixture
{
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        ZConfiger::instance()->setConfigValue(QStringLiteral("DrawLine"), false);
    }
    // A 64 x 64 screen over the red box, in warp and blend mode, shown in a 320 x 180 output.
    ZAnalogMonitor *warpedScreen(const QString &merge, const QString &deformation = QString())
    {
        redCanvas("c", 0, 0);
        monitor = ZMonitorManager::instance()->addMonitor(record("M1", 0, 0, 320, 180));
        st_MonitorInfoStru info = record("S1", 0, 0, 64, 64);
        info.transform = ScreenTransformProjection;
        info.merge = merge;
        info.deformation = deformation;
        screen = ZMonitorManager::instance()->addScreen(info);
        ZAnalogMonitor *window = ZAnalogMonitor::of(ZMonitorManager::instance()->takeFreeOutputWindow());
        window->bindMonitor(monitor);
        window->updatePlayErea(true);
        for (ZRenderRectBase *rect : screen->getRenderRectList())
            rect->setVisible(true, true);
        return window;
    }
    static QRgb at(const QImage &image, int x, int y) { return image.pixel(x, y) & 0xffffffu; }
    // The window's pixels once two reads some frames apart agree (bounded wait).
    QImage settled(ZAnalogMonitor *window)
    {
        QImage last;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            runFrames(3);
            QCoreApplication::processEvents();
            const QImage now = stagetest::xWindowImage(window->playArea()->winId());
            if (!now.isNull() && now == last)
                return now;
            last = now;
        }
        return last;
    }
    // The window's pixels once they differ from the given ones and have settled (bounded wait).
    QImage changedFrom(ZAnalogMonitor *window, const QImage &old)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            const QImage now = settled(window);
            if (now != old)
                return now;
        }
        return old;
    }

    ZMonitorItem *monitor = nullptr;
    ZMonitorItem *screen = nullptr;
};

TEST_F(WarpOutput, AStoredLeftBandDarkensTheLeftOfTheOutput)
{
    CColorAdjust band(64, 64, 1920, 1080);
    band.AddLeftRegion();
    ZAnalogMonitor *window = warpedScreen(ZDeforMergeManager::mergeStreamOf(&band));
    ASSERT_TRUE(DeforMergeManagerGetter()->blendOf(screen));
    const QImage shown = shownOnScreen(window, QPoint(40, 32), WarpRed);
    ASSERT_FALSE(shown.isNull());
    ASSERT_EQ(at(shown, 40, 32), WarpRed & 0xffffffu) << "the right of the screen stays red";
    for (int y : {8, 32, 56})
        for (int x : {1, 3, 5})
            EXPECT_EQ(at(shown, x, y), WarpBlack & 0xffffffu) << x << "," << y << ": the band's black tenth";
    EXPECT_LT(qRed(shown.pixel(12, 32)), 250) << "the ramp";
}

// A projection warp as a reopened project hands it to its screen: stored by a page of another
// window size, its top-left corner dragged a quarter of the way in; the output shows the picture
// moved away from the top left, the far corner still in place, as the page's drag shows it
TEST_F(WarpOutput, AStoredProjectionWarpDeformsTheOutputAsTheDragDid)
{
    CImageProjectionWarp dragged(800, 450, 1.77f);
    int x = 0, y = 0, w = 0, h = 0;
    dragged.GetCurrentRange(&x, &y, &w, &h);
    dragged.MouseLButtonDown(x, y);
    for (int step = 1; step <= 4; ++step)
        dragged.MouseLButtonMove(x + step * w / 16, y + step * h / 16);
    dragged.MouseLButtonUp(x + w / 4, y + h / 4);
    ASSERT_TRUE(dragged.CanStatusUndo()) << "the corner moved";
    const QString stored = ZDeforMergeManager::deforStreamOf(&dragged);
    ASSERT_FALSE(stored.isEmpty());

    ZAnalogMonitor *window = warpedScreen(QString(), stored);
    ASSERT_TRUE(DeforMergeManagerGetter()->warpOf(screen));
    EXPECT_EQ(DeforMergeManagerGetter()->warpOf(screen)->GetWarpType(), Projection);
    const QImage shown = shownOnScreen(window, QPoint(60, 60), WarpRed);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(at(shown, 60, 60), WarpRed & 0xffffffu) << "the far corner stays";
    EXPECT_EQ(at(shown, 4, 4), WarpBlack & 0xffffffu) << "the picture's corner left the top left";
}

TEST_F(WarpOutput, AProjectionDragInThePageMovesThePictureOnTheOutput)
{
    ZAnalogMonitor *window = warpedScreen(QString());
    window->setGeometry(0, 0, 320, 180);
    ASSERT_EQ(at(shownOnScreen(window, QPoint(4, 4), WarpRed), 4, 4), WarpRed & 0xffffffu);

    QTest::mouseDClick(window, Qt::LeftButton, Qt::AltModifier, QPoint(10, 10));
    ZDeforMergePage *page = qobject_cast<ZDeforMergePage *>(DeforMergeManagerGetter()->getPageMap().value(screen));
    ASSERT_TRUE(page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    // Away from the output, so the read-back shows the output alone
    page->move(window->geometry().right() + 40, window->geometry().bottom() + 40);
    auto *kind = page->findChild<QComboBox *>("cmb_adjustMode");
    ASSERT_TRUE(kind);
    kind->setCurrentIndex(1);
    ASSERT_TRUE(page->warp());
    EXPECT_EQ(page->warp()->GetWarpType(), Projection);
    const QImage before = settled(window);
    const qreal ratio = window->devicePixelRatioF();
    const auto px = [ratio](int v) { return int(v * ratio); };
    ASSERT_EQ(at(before, px(4), px(4)), WarpRed & 0xffffffu) << "the undeformed picture fills the screen";
    ASSERT_EQ(at(before, px(60), px(60)), WarpRed & 0xffffffu);

    // The top-left corner of the window rect dragged a quarter of the way in
    int x = 0, y = 0, w = 0, h = 0;
    page->warp()->GetCurrentRange(&x, &y, &w, &h);
    QWidget *view = page->warpView();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    for (int step = 1; step <= 4; ++step) {
        // A move with the button held (QTest's own moves carry no buttons)
        QMouseEvent move(QEvent::MouseMove, QPointF(x + step * w / 16, y + step * h / 16), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(x + w / 4, y + h / 4));
    ASSERT_TRUE(page->warp()->CanStatusUndo());
    const float *map = page->warp()->GetWarpMap();
    EXPECT_GT(map[0], 0.1f) << "the corner node moved right in the map";
    const QImage after = changedFrom(window, before);
    EXPECT_NE(after, before) << "the output follows the drag";
    EXPECT_EQ(at(after, px(4), px(4)), WarpBlack & 0xffffffu) << "the picture's corner left the top left";
    EXPECT_EQ(at(after, px(60), px(60)), WarpRed & 0xffffffu) << "the far corner stays";

    // Undo in the page: the output shows the picture as before
    view->setFocus();
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    const QImage undone = changedFrom(window, after);
    EXPECT_EQ(undone, before) << "undone on the output too";

    // Closing the page stores the warp in the screen's record
    QPointer<ZDeforMergePage> closing = page;
    auto *close = page->findChild<QAbstractButton *>("btn_Close");
    ASSERT_TRUE(close);
    close->click();
    EXPECT_FALSE(DeforMergeManagerGetter()->getPageMap().contains(screen));
    // The page's engine files go on the render thread
    whileStepping([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    EXPECT_TRUE(closing.isNull());
    EXPECT_FALSE(screen->getInfo().deformation.isEmpty());
    const std::shared_ptr<CImageWarp> stored = ZDeforMergeManager::createDeforByStream(screen->getInfo().deformation);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetWarpType(), Projection);
    EXPECT_TRUE(DeforMergeManagerGetter()->getPageMap().isEmpty());
}

} // namespace outputtest
