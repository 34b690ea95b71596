#include "kindengine.h"
#include "engine/core/izorvanemedia.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "model/media/zmediaitembase.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowclock.h"

namespace kindstest {

InjectedTime::InjectedTime() : m_msecs(QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30)).toMSecsSinceEpoch())
{
    ZShowClock::setSource([this] { return QDateTime::fromMSecsSinceEpoch(m_msecs.load()); });
}

InjectedTime::~InjectedTime()
{
    ZShowClock::setSource({});
}

int differences(const QImage &a, const QImage &b)
{
    int count = 0;
    const int w = qMin(a.width(), b.width());
    const int h = qMin(a.height(), b.height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > 40 || qAbs(qGreen(p) - qGreen(q)) > 40 || qAbs(qBlue(p) - qBlue(q)) > 40)
                ++count;
        }
    }
    return count;
}

void KindEngine::TearDown()
{
    // The engine's reports still queued for the item reach it while it lives
    QCoreApplication::sendPostedEvents();
    ZRenderRectManager *rects = ZRenderRectManager::instance();
    rects->removeRenderRects(rects->allRects());
    // Closing the item's engine object waits for the render thread
    whileStepping([this] {
        delete file;
        file = nullptr;
        item.reset();
        used.clear();
    });
    RectsEngine::TearDown();
}

ZRenderRectBase *KindEngine::place(ZMediaItemBase *placed, int x, int y, int w, int h)
{
    return placeWith(new ZProgramFileItemBase(ZSafeObjectRegistry::createGuid(), placed), placed, x, y, w, h);
}

ZRenderRectBase *KindEngine::placeWith(ZProgramFileItemBase *holder, ZMediaItemBase *placed, int x, int y, int w, int h)
{
    item.reset(placed);
    file = holder;
    // (an engine playlist takes its files on the render thread, while the caller waits)
    whileStepping([&] { core = file->createCore(placed, file->previewMode()); });
    if (!core)
        return nullptr;
    st_RenderRectInfo rect;
    rect.owner = file;
    rect.srcObj = core;
    rect.srcType = 1;
    // The whole picture, whatever size it takes later
    rect.srcRect = PointRect{};
    rect.dstObj = canvas;
    rect.dstRect = rectstest::box(x, y, w, h);
    return ZRenderRectManager::instance()->addRenderRect(rect);
}

bool KindEngine::canvasShows(const std::function<bool(const QImage &)> &judge, int timeoutMs, QImage *last)
{
    QElapsedTimer timer;
    timer.start();
    do {
        const QImage shown = view(canvas);
        if (last)
            *last = shown;
        if (judge(shown))
            return true;
        // The kinds' own timers run on this thread
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    } while (timer.elapsed() < timeoutMs);
    return false;
}

} // namespace kindstest
