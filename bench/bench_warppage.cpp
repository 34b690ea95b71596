// A warp drag step through the warp and blend editor page on the real engine and X server: one
// screen in warp and blend mode over four output windows (2 x 2), the page opened by the operator's
// Alt+double click on an output, a control point held and moved by a mouse move in the page's warp
// view. Each step moves the point, refreshes the editor's rects and hands the warp map (129 x 129)
// to the screen's four output rects. Baseline: a plain copy of the same bytes (four maps).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <cstring>
#include <vector>

#include "benchfileitem.h"
#include "benchframes.h"
#include "meshfold/cimagewarp.h"
#include "surfaces/views/zanalogmonitor.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zdeformergemanager.h"
#include "surfaces/views/zdeformergepage.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "testcontainer.h"
#include "benchwire.h"

namespace {

constexpr size_t kMapBytes = size_t(129) * 129 * 8;
constexpr int kOutputs = 4;
constexpr int kOutputWidth = 480;
constexpr int kOutputHeight = 270;

PointRect box(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}

st_MonitorInfoStru record(const QString &name, int x, int y, int w, int h)
{
    st_MonitorInfoStru made;
    made.name = name;
    made.position = box(x, y, w, h);
    made.posInSrceenMangeDlg = made.position;
    made.width = float(w);
    made.height = float(h);
    made.originalrect = QRect(x, y, w, h);
    made.address = QStringLiteral("127.0.0.1");
    made.transform = ScreenTransformNone;
    return made;
}

bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return true;
}

// The output stage with a red canvas, four output windows and one screen across them, shown.
struct Outputs
{
    Outputs()
    {
        ZAnalogMonitor::setOutputsLocked(true);
        ZMonitorManager::instance()->setMonitorSet(&container);
        ZStageManager::instance()->createDefaultStages();
        ZStageItem *stage = ZStageManager::instance()->findStage(ZStageIds::OutputStage);
        if (!stage)
            return;
        stage->setCanvasSize(QSize(2 * kOutputWidth, 2 * kOutputHeight));
        ZCanvasItem *canvas = stage->createCanvas(ZSafeObjectRegistry::createGuid(), QStringLiteral("c"));
        st_RenderRectInfo picture;
        picture.srcObj = benchframes::colourTarget(ZShowEngine::player(), 0xFFFF0000u);
        picture.srcType = 1;
        picture.srcRect = box(0, 0, 64, 64);
        picture.dstObj = static_cast<IZorvaneRenderObject *>(canvas->renderTarget());
        picture.dstRect = box(0, 0, 2 * kOutputWidth, 2 * kOutputHeight);
        ZRenderRectManager::instance()->addRenderRect(picture);
        QList<ZMonitorItem *> monitors;
        for (int i = 0; i < kOutputs; ++i)
            monitors << ZMonitorManager::instance()->addMonitor(record(QStringLiteral("M%1").arg(i + 1), (i % 2) * kOutputWidth,
                                                                       (i / 2) * kOutputHeight, kOutputWidth, kOutputHeight));
        st_MonitorInfoStru info = record(QStringLiteral("S1"), 0, 0, 2 * kOutputWidth, 2 * kOutputHeight);
        info.transform = ScreenTransformProjection;
        screen = ZMonitorManager::instance()->addScreen(info);
        for (ZMonitorItem *monitor : qAsConst(monitors)) {
            ZAnalogMonitor *window = ZAnalogMonitor::of(ZMonitorManager::instance()->takeFreeOutputWindow());
            window->bindMonitor(monitor);
            window->updatePlayErea(true);
            windows << window;
        }
        for (ZRenderRectBase *rect : screen->getRenderRectList())
            rect->setVisible(true, true);
    }
    ~Outputs()
    {
        ZMonitorManager::instance()->clearAll();
        ZStageManager::instance()->clear();
        ZMonitorManager::instance()->setMonitorSet(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int outputRects() const
    {
        return screen ? screen->getRenderRectList([](ZRenderRectBase *rect) { return rect->info().mode == 4; }).size() : 0;
    }
    // The operator's Alt+double click on the first output opens the screen's page.
    ZDeforMergePage *openPage()
    {
        ZAnalogMonitor *window = windows.value(0);
        if (!window || !waitFor([window] { return window->windowHandle() && window->windowHandle()->isExposed(); }))
            return nullptr;
        const QPoint at(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::AltModifier);
        QCoreApplication::sendEvent(window, &press);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::AltModifier);
        QCoreApplication::sendEvent(window, &twice);
        QMouseEvent release(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::AltModifier);
        QCoreApplication::sendEvent(window, &release);
        ZDeforMergePage *page = qobject_cast<ZDeforMergePage *>(DeforMergeManagerGetter()->getPageMap().value(screen).data());
        if (!page || !waitFor([page] { return page->windowHandle() && page->windowHandle()->isExposed(); }))
            return nullptr;
        // Away from the outputs
        page->move(2 * kOutputWidth + 40, 40);
        return page;
    }

    // Owns the monitors and screens, as the launcher's container does
    stagetest::TestContainer container;
    ZMonitorItem *screen = nullptr;
    QList<ZAnalogMonitor *> windows;
};

void move(QWidget *view, const QPoint &to)
{
    // A move with the button held
    QMouseEvent event(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

void BM_PlainMapCopies(benchmark::State &state)
{
    std::vector<unsigned char> from(kMapBytes, 1);
    std::vector<unsigned char> to(kMapBytes * kOutputs);
    for (auto _ : state) {
        for (int rect = 0; rect < kOutputs; ++rect)
            std::memcpy(to.data() + size_t(rect) * kMapBytes, from.data(), kMapBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_WarpDragStepThroughPage(benchmark::State &state)
{
    if (!ZShowEngine::player()) {
        state.SkipWithError("no engine");
        return;
    }
    Outputs outputs;
    if (outputs.outputRects() != kOutputs) {
        state.SkipWithError("the screen has not one rect on each of the four outputs");
        return;
    }
    QPointer<ZDeforMergePage> page = outputs.openPage();
    if (!page || !page->warp()) {
        state.SkipWithError("Alt+double click opened no page");
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    page->warp()->GetCurrentRange(&x, &y, &w, &h);
    QWidget *view = page->warpView();
    const QPoint corner(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, corner, view->mapToGlobal(corner), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    if (!page->warp()->IsPointSelect()) {
        state.SkipWithError("the press caught no point");
        return;
    }
    std::vector<float> before(page->warp()->GetWarpMap(), page->warp()->GetWarpMap() + 129 * 129 * 2);
    int step = 0;
    for (auto _ : state) {
        const int offset = (step++ % 2) ? 6 : 12;
        move(view, QPoint(x + offset, y + offset));
        QCoreApplication::sendPostedEvents();
    }
    QMouseEvent release(QEvent::MouseButtonRelease, corner, view->mapToGlobal(corner), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
    const float *after = page->warp()->GetWarpMap();
    if (std::equal(before.begin(), before.end(), after))
        state.SkipWithError("the drag did not change the warp map");
    delete page.data();
    DeforMergeManagerGetter()->removeWatchData(outputs.screen);
}

BENCHMARK(BM_PlainMapCopies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WarpDragStepThroughPage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchWireModules();
    // Output windows are X windows the engine draws into
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return runBenchmarksWithEngine(argc, argv, QStringLiteral(REELBOX_LIBRARY));
}
