#include "outputfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QThread>

#include "surfaces/views/zanalogmonitor.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zscreenitem.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "framestepping.h"
#include "xwindowimage.h"
#include "engine/core/izorvanerendertarget.h"
#include "zvtestenv.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <set>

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
    const unsigned long area = window->playArea()->winId();
    QImage image;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        runFrames(1);
        QCoreApplication::processEvents();
        image = stagetest::xWindowImage(area);
        if (image.rect().contains(probe) && (image.pixel(probe) & 0xffffffu) == (expected & 0xffffffu))
            break;
        QThread::msleep(5);
    }
    return image;
}

namespace {
// The native visuals the server's EGL configs name.
std::set<unsigned long> eglConfigVisuals(Display *display)
{
    std::set<unsigned long> visuals;
    EGLDisplay egl = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, display, nullptr);
    if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, nullptr, nullptr))
        return visuals;
    EGLint count = 0;
    eglGetConfigs(egl, nullptr, 0, &count);
    std::vector<EGLConfig> configs(size_t(qMax(count, 0)));
    eglGetConfigs(egl, configs.data(), count, &count);
    for (EGLint i = 0; i < count; ++i) {
        EGLint id = 0;
        if (eglGetConfigAttrib(egl, configs[size_t(i)], EGL_NATIVE_VISUAL_ID, &id) && id != 0)
            visuals.insert(static_cast<unsigned long>(id));
    }
    eglTerminate(egl);
    return visuals;
}
} // namespace

ForeignVisualWindow::ForeignVisualWindow(int width, int height)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return;
    m_display = display;
    const std::set<unsigned long> named = eglConfigVisuals(display);
    XVisualInfo wanted{};
    wanted.screen = DefaultScreen(display);
    wanted.depth = 24;
    wanted.c_class = TrueColor;
    int found = 0;
    XVisualInfo *infos = XGetVisualInfo(display, VisualScreenMask | VisualDepthMask | VisualClassMask, &wanted, &found);
    Visual *visual = nullptr;
    for (int i = 0; i < found && !visual; ++i) {
        if (!named.count(infos[i].visualid))
            visual = infos[i].visual;
    }
    if (visual) {
        const Window root = RootWindow(display, wanted.screen);
        m_colormap = XCreateColormap(display, root, visual, AllocNone);
        XSetWindowAttributes attributes{};
        attributes.colormap = m_colormap;
        attributes.border_pixel = 0;
        m_window = XCreateWindow(display, root, 0, 0, unsigned(width), unsigned(height), 0, 24, InputOutput, visual,
                                 CWColormap | CWBorderPixel, &attributes);
        XMapWindow(display, m_window);
        XSync(display, False);
    }
    if (infos)
        XFree(infos);
}

ForeignVisualWindow::~ForeignVisualWindow()
{
    auto *display = static_cast<Display *>(m_display);
    if (!display)
        return;
    if (m_window)
        XDestroyWindow(display, m_window);
    if (m_colormap)
        XFreeColormap(display, m_colormap);
    XCloseDisplay(display);
}

QImage ForeignVisualWindow::shown() const
{
    if (!m_display || !m_window)
        return QImage();
    XSync(static_cast<Display *>(m_display), False);
    return stagetest::xWindowImage(m_window);
}

} // namespace outputtest
