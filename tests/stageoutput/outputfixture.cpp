#include "outputfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QThread>

#include "zanalogmonitor.h"
#include "zcanvasitem.h"
#include "zmonitoritem.h"
#include "zmonitormanager.h"
#include "zpointrect.h"
#include "zrenderrectbase.h"
#include "zrenderrectmanager.h"
#include "zsafeobjectregistry.h"
#include "zscreenitem.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "zstageobjects.h"
#include "framestepping.h"
#include "izorvanerendertarget.h"
#include "zvtestenv.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace outputtest {

namespace {
bool take(std::vector<std::unique_ptr<ZMonitorItem>> &items, ZMonitorItem *item)
{
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->get() == item) {
            items.erase(it);
            return true;
        }
    }
    return false;
}

QList<ZMonitorItem *> listOf(const std::vector<std::unique_ptr<ZMonitorItem>> &items)
{
    QList<ZMonitorItem *> list;
    for (const auto &item : items)
        list << item.get();
    return list;
}
} // namespace

ZMonitorItem *Container::createMonitor(const st_MonitorInfoStru &info)
{
    ZMonitorItem *item = MonitorAllocator(info.guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : info.guid);
    item->setInfo(info);
    m_monitors.emplace_back(item);
    return item;
}

bool Container::removeMonitor(ZMonitorItem *monitor)
{
    return take(m_monitors, monitor);
}

ZMonitorItem *Container::createScreen(const st_MonitorInfoStru &info)
{
    auto *item = new ZScreenItem(info.guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : info.guid);
    item->setInfo(info);
    m_screens.emplace_back(item);
    return item;
}

bool Container::removeScreen(ZMonitorItem *screen)
{
    return take(m_screens, screen);
}

QList<ZMonitorItem *> Container::monitors() const
{
    return listOf(m_monitors);
}

QList<ZMonitorItem *> Container::screens() const
{
    return listOf(m_screens);
}

st_MonitorInfoStru record(const QString &name, double x, double y, double w, double h)
{
    st_MonitorInfoStru made;
    made.name = name;
    made.position = rectstest::box(x, y, w, h);
    made.posInSrceenMangeDlg = made.position;
    made.width = float(w);
    made.height = float(h);
    made.originalrect = QRect(int(x), int(y), int(w), int(h));
    made.address = QStringLiteral("127.0.0.1");
    made.transform = ScreenTransformNone;
    return made;
}

void OutputFixture::SetUp()
{
    RectsEngine::SetUp();
    ZAnalogMonitor::setOutputsLocked(true);
    ZMonitorManager::instance()->setMonitorSet(&container);
    ZStageManager::instance()->createDefaultStages();
    stage = ZStageManager::instance()->findStage(ZStageIds::OutputStage);
    ASSERT_NE(stage, nullptr);
    stage->setCanvasSize(QSize(320, 180));
}

void OutputFixture::TearDown()
{
    whileStepping([] {
        ZMonitorManager::instance()->clearAll();
        ZStageManager::instance()->clear();
    });
    ZMonitorManager::instance()->setMonitorSet(nullptr);
    ZAnalogMonitor::setOutputsLocked(true);
    RectsEngine::TearDown();
}

void OutputFixture::whileStepping(const std::function<void()> &call)
{
    stagetest::whileSteppingFrames(call);
}

ZCanvasItem *OutputFixture::redCanvas(const QString &name, double x, double y)
{
    ZCanvasItem *made = stage->createCanvas(ZSafeObjectRegistry::createGuid(), name);
    st_RenderRectInfo info;
    info.srcObj = picture;
    info.srcType = 1;
    info.srcRect = rectstest::box(0, 0, 64, 64);
    info.dstObj = static_cast<IZorvaneRenderObject *>(made->renderTarget());
    info.dstRect = rectstest::box(x, y, 64, 64);
    EXPECT_NE(ZRenderRectManager::instance()->addRenderRect(info), nullptr);
    return made;
}

QImage OutputFixture::shownOnScreen(ZAnalogMonitor *window, const QPoint &probe, QRgb expected)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return QImage();
    const Window area = Window(window->playArea()->winId());
    QImage image;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        runFrames(1);
        QCoreApplication::processEvents();
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, area, &attributes) && attributes.map_state == IsViewable) {
            XImage *shot = XGetImage(display, area, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                     AllPlanes, ZPixmap);
            if (shot) {
                image = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
                for (int y = 0; y < attributes.height; ++y)
                    for (int x = 0; x < attributes.width; ++x)
                        image.setPixel(x, y, QRgb(XGetPixel(shot, x, y)) | 0xff000000u);
                XDestroyImage(shot);
                if (image.rect().contains(probe) && (image.pixel(probe) & 0xffffffu) == (expected & 0xffffffu))
                    break;
            }
        }
        QThread::msleep(5);
    }
    XCloseDisplay(display);
    return image;
}

} // namespace outputtest
