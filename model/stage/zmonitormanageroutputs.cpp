// The monitor manager's output windows, their render paths and the geometry of outputs and screens.

#include "model/stage/zmonitormanager.h"

#include "model/stage/ioutputwindow.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zmonitoritem.h"
#include "base/core/zinstalledhook.h"
#include "base/core/zpointrect.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

namespace zmonitormanageroutputs {
using WindowMaker = ZInstalledHook<OutputWindowMaker>;
} // namespace zmonitormanageroutputs

void installOutputWindowMaker(OutputWindowMaker maker)
{
    zmonitormanageroutputs::WindowMaker::install(maker);
}

IOutputWindow *ZMonitorManager::takeFreeOutputWindow()
{
    for (const QSharedPointer<IOutputWindow> &window : m_pool) {
        if (!window->monitor())
            return window.data();
    }
    const OutputWindowMaker make = zmonitormanageroutputs::WindowMaker::get();
    IOutputWindow *window = make ? make() : nullptr;
    if (!window)
        return nullptr;
    m_pool.append(QSharedPointer<IOutputWindow>(window));
    return window;
}

void ZMonitorManager::releaseOutputWindow(IOutputWindow *window)
{
    for (int i = 0; window && i < m_pool.size(); ++i) {
        if (m_pool.at(i).data() != window)
            continue;
        window->hideWindow();
        window->bindMonitor(nullptr);
        m_pool.removeAt(i);
        return;
    }
}

QList<QSharedPointer<IOutputWindow>> ZMonitorManager::windowsInUse() const
{
    QList<QSharedPointer<IOutputWindow>> used;
    for (const QSharedPointer<IOutputWindow> &window : m_pool) {
        if (window->monitor())
            used.append(window);
    }
    return used;
}

void ZMonitorManager::rebuildOutputPaths(const std::function<bool(ZMonitorItem *)> &accept)
{
    ZStageManager *stages = ZStageManager::instance();
    ZStageItem *realStage = stages ? stages->findStage(ZStageIds::OutputStage) : nullptr;
    for (ZMonitorItem *monitor : monitorList()) {
        if (accept && !accept(monitor))
            continue;
        IOutputWindow *window = monitor->bindedAnalog();
        if (!window)
            continue;
        ZRenderWindow *rw = window->renderWindow();
        window->applyOutputOptions(15);
        const QStringList splice = st_MonitorInfoStru::splicingText(monitor->getInfo().splicing).split(QLatin1Char('x'));
        if (splice.size() == 2)
            rw->setSpliceMode(splice.at(0).toInt(), splice.at(1).toInt());
        const PointRect place = monitor->getInfo().posInSrceenMangeDlg;
        for (ZMonitorItem *screen : screenList()) {
            if (pointRectIntersects(place, screen->getInfo().posInSrceenMangeDlg, true))
                continue;
            const QList<ZRenderRectBase *> drawn =
                screen->getRenderRectList([rw](ZRenderRectBase *rect) { return rect->info().dstObj.object() == rw; });
            if (!drawn.isEmpty())
                ZRenderRectManager::instance()->removeRenderRects(drawn);
        }
        if (!realStage)
            continue;
        QList<ZMonitorItem *> screens;
        screensOfMonitor(monitor, screens, true);
        for (ZMonitorItem *screen : screens) {
            for (ZCanvasItem *canvas : realStage->canvasList(true)) {
                if (canvas->renderTarget())
                    window->addScreenCanvas(canvas, screen);
            }
        }
    }
}

void ZMonitorManager::screensOfMonitor(ZMonitorItem *monitor, QList<ZMonitorItem *> &list, bool inset) const
{
    if (!monitor)
        return;
    const PointRect place = monitor->getInfo().posInSrceenMangeDlg;
    for (ZMonitorItem *screen : screenList()) {
        if (!screen->getInfo().bClosed && pointRectIntersects(place, screen->getInfo().posInSrceenMangeDlg, inset))
            list.append(screen);
    }
}

void ZMonitorManager::monitorsOfScreen(ZMonitorItem *screen, QList<ZMonitorItem *> &list, bool inset) const
{
    if (!screen)
        return;
    const PointRect place = screen->getInfo().posInSrceenMangeDlg;
    for (ZMonitorItem *monitor : monitorList()) {
        if (!monitor->isScreen() && pointRectIntersects(place, monitor->getInfo().posInSrceenMangeDlg, inset))
            list.append(monitor);
    }
}

void ZMonitorManager::screensAtPoint(ZMonitorItem *monitor, const QPoint &point, QList<ZMonitorItem *> &list) const
{
    QList<ZMonitorItem *> screens;
    screensOfMonitor(monitor, screens, true);
    if (screens.isEmpty())
        return;
    const PointD m1 = monitor->getInfo().posInSrceenMangeDlg.pt[0];
    for (ZMonitorItem *screen : screens) {
        const PointRect &s = screen->getInfo().posInSrceenMangeDlg;
        const QRect area(int(s.pt[0].x - m1.x), int(s.pt[0].y - m1.y), int(s.pt[1].x - s.pt[0].x),
                         int(s.pt[2].y - s.pt[0].y));
        if (QRectF(area).contains(QPointF(point)))
            list.append(screen);
    }
}

ZMonitorItem *ZMonitorManager::screenAt(const QPair<double, double> &point, bool skipClosed) const
{
    const QList<ZMonitorItem *> screens = screenList();
    for (auto it = screens.crbegin(); it != screens.crend(); ++it) {
        ZMonitorItem *screen = *it;
        if (skipClosed && screen->getInfo().bClosed)
            continue;
        ZRenderRectBase *first = screen->getRenderRectAt(0);
        if (first && pointRectContains(first->baseDstRect(), QPointF(point.first, point.second)))
            return screen;
    }
    return nullptr;
}

QRectF ZMonitorManager::outputsBoundingRect(int mode) const
{
    const QList<ZMonitorItem *> monitors = monitorList();
    const QList<ZMonitorItem *> screens = screenList();
    if (monitors.isEmpty() && screens.isEmpty())
        return QRectF(0, 0, 2048, 1300);
    QList<PointRect> places;
    if (mode == 2) {
        for (ZMonitorItem *monitor : monitors) {
            if (!monitor->getInfo().bClosed)
                places.append(monitor->getInfo().position);
        }
    }
    for (ZMonitorItem *screen : screens) {
        if (!screen->getInfo().bClosed)
            places.append(screen->getInfo().position);
    }
    return pointRectToRectF(pointRectBoundingRect(places));
}

PointRect ZMonitorManager::screensBoundingRect(const std::function<bool(ZMonitorItem *)> &accept) const
{
    QList<PointRect> places;
    for (ZMonitorItem *screen : screenList()) {
        if (!accept || accept(screen))
            places.append(screen->getInfo().position);
    }
    return pointRectBoundingRect(places);
}
