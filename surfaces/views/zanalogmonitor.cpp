#include "surfaces/views/zanalogmonitor.h"


#include "model/stage/zdeformergemanager.h"
#include "surfaces/views/zdeformergepage.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanerendertarget.h"
#include "model/stage/zcanvasitem.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "base/common/zcustomeconfiger.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zorvanecategory.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zprojectstatus.h"
#include "model/rects/zrendereffectorbase.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zterminationsignal.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zscreenitem.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "surfaces/views/zsurfacesviewsinit.h"

namespace zanalogmonitor {

bool g_locked = true;

const QString WindowName = QStringLiteral("输出窗口");

bool setting(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QString::fromLatin1(key));
}

// Signed distance of p from the line a→b, positive on the side of inside.
double distanceFromLine(const PointD &a, const PointD &b, const PointD &p, const PointD &inside)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length <= 0)
        return 0;
    const double d = (dx * (p.y - a.y) - dy * (p.x - a.x)) / length;
    const double side = dx * (inside.y - a.y) - dy * (inside.x - a.x);
    return side < 0 ? -d : d;
}

} // namespace zanalogmonitor

bool ZAnalogMonitor::outputsLocked()
{
    return zanalogmonitor::g_locked;
}

void ZAnalogMonitor::setOutputsLocked(bool locked)
{
    zanalogmonitor::g_locked = locked;
}

ZAnalogMonitor::ZAnalogMonitor(QWidget *parent) : QDialog(parent)
{
    resize(477, 347);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZSimulationMonitor"));
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    makePlayArea();

    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(zanalogmonitor::WindowName);
    m_background = ZCustomeConfiger::instance()->outputBackground();
    m_slogan = ZConfiger::instance()->getConfigString(QStringLiteral("OutputSlogan"));
    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : {ZMsg::FileListChanged, ZMsg::MonitorModified, ZMsg::SettingsChanged,
                   ZMsg::MouseHidingChanged, ZMsg::CanvasAdded, ZMsg::ScreenOrderChanged,
                   ZMsg::ProjectOpened})
        messages->subscribe(this, id);
    applyCursor();
    applyStayOnTop();
}

ZAnalogMonitor::~ZAnalogMonitor()
{
    ZMsgEngine::instance()->removeReceiver(this);
    if (m_monitor)
        m_monitor->setDisplayed(nullptr);
    ZRenderRectManager::instance()->removeRenderRectByOwner(this);
    delete m_renderWindow;
    m_renderWindow = nullptr;
}

void ZAnalogMonitor::bindMonitor(ZMonitorItem *monitor)
{
    winId();
    if (QWindow *window = windowHandle()) {
        disconnect(window, nullptr, this, nullptr);
        connect(window, &QWindow::screenChanged, this, [this](QScreen *screen) { m_lastScreen = screen; });
    }
    if (monitor) {
        if (monitor != m_monitor) {
            if (m_monitor)
                m_monitor->setDisplayed(nullptr);
            m_monitor = monitor;
            monitor->setDisplayed(this);
            dropWindowRects();
        }
        const int port = monitor->getBindPort();
        QScreen *display = ZMonitorManager::instance()->displayScreen(port);
        const qreal ratio = display ? display->devicePixelRatio() : 1.0;
        const QRect original = monitor->getInfo().originalrect;
        const QRect rect(original.x(), original.y(), int(original.width() / ratio), int(original.height() / ratio));
        if (display && !(port == m_lastPort && display == m_lastScreen)) {
            m_lastScreen = display;
            moveToScreen(display);
            // Onto the target display before taking its size
            setGeometry(rect.x() + 1, rect.y() + 1, 1, 1);
        }
        setOutputGeometry(rect);
        // A place outside that screen's own area makes Qt count the window to another one
        if (display)
            m_lastScreen = display;
        IVideoPlayerCOM *engine = ZShowEngine::player();
        const bool batched = engine && engine->BeginUpdate() >= 0;
        ZMonitorManager::instance()->rebuildOutputPaths([monitor](ZMonitorItem *item) { return item == monitor; });
        if (batched)
            engine->EndUpdate();
        m_lastPort = monitor->getBindPort();
    } else {
        if (m_monitor)
            m_monitor->setDisplayed(nullptr);
        m_monitor = nullptr;
        dropWindowRects();
        hide();
    }
    if (m_renderWindow)
        setRenderWindowShown(m_monitor && !m_monitor->getInfo().bClosed);
}

void ZAnalogMonitor::setRenderWindowShown(bool shown)
{
    m_renderWindow->setVisible(shown);
    m_playArea->setVisible(shown && m_playAreaWanted);
}

void ZAnalogMonitor::makePlayArea()
{
    m_playArea = new QFrame(this);
    m_playArea->setObjectName(QStringLiteral("playarea"));
    m_playArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_playArea->setStyleSheet(QStringLiteral("background:rgb(0, 0, 0)"));
    m_playArea->setFrameShape(QFrame::NoFrame);
    m_playArea->setFrameShadow(QFrame::Plain);
    m_layout->addWidget(m_playArea);
    m_playArea->setFocusPolicy(Qt::StrongFocus);
    m_playArea->setMouseTracking(true);
    m_playArea->setUpdatesEnabled(false);
    m_playArea->hide();
}

void ZAnalogMonitor::moveToScreen(QScreen *screen)
{
    QWindow *window = windowHandle();
    if (!window || window->screen() == screen)
        return;
    // Another X screen makes the native windows again, and a widget keeps the id of its first
    // one: a play area the engine already draws into stays where it is
    if (!(window->screen() && window->screen()->virtualSiblings().contains(screen)) && m_playArea->internalWinId())
        return;
    window->setScreen(screen);
}

void ZAnalogMonitor::dropWindowRects()
{
    ZRenderRectManager *rects = ZRenderRectManager::instance();
    rects->removeRenderRectByOwner(this);
    // The screens own the rects drawing into the window: a window given to another monitor keeps
    // none of the former monitor's screens
    if (ZRenderWindow *target = m_renderWindow)
        rects->removeRenderRect([target](ZRenderRectBase *rect) { return rect->info().dstObj.object() == target; });
}

void ZAnalogMonitor::setOutputGeometry(const QRect &rect)
{
    const bool onTop = zanalogmonitor::setting("OutputTop");
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    setGeometry(rect);
    applyStayOnTop();
}

ZAnalogMonitor *ZAnalogMonitor::of(IOutputWindow *window)
{
    return window ? qobject_cast<ZAnalogMonitor *>(window->windowObject()) : nullptr;
}

void installOutputWindow()
{
    // The monitor manager's pool makes its windows here.
    installOutputWindowMaker([]() -> IOutputWindow * { return new ZAnalogMonitor(nullptr); });
}

ZRenderWindow *ZAnalogMonitor::renderWindow()
{
    if (!m_renderWindow) {
        m_renderWindow = new ZRenderWindow(m_playArea);
        m_renderWindow->setName(zanalogmonitor::WindowName);
        refreshRenderWindow();
    }
    return m_renderWindow;
}

void ZAnalogMonitor::refreshRenderWindow()
{
    if (!m_renderWindow || !m_monitor)
        return;
    float w = 0;
    float h = 0;
    pointRectSize(m_monitor->getInfo().posInSrceenMangeDlg, &w, &h);
    m_renderWindow->resize(int(w), int(h));
    setRenderWindowShown(!m_monitor->getInfo().bClosed);
}

void ZAnalogMonitor::applyStayOnTop()
{
    if (!m_monitor || m_monitor->isRemote())
        return;
    const bool onTop = zanalogmonitor::setting("OutputTop");
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != onTop) {
        QWindow *native = windowHandle();
        if (native && isVisible()) {
            // A shown window changes in place: hiding it to change the flag would take the
            // engine's surface away under it
            const Qt::WindowFlags flags = onTop ? windowFlags() | Qt::WindowStaysOnTopHint
                                                : windowFlags() & ~Qt::WindowStaysOnTopHint;
            overrideWindowFlags(flags);
            native->setFlags(flags);
        } else {
            setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        }
    }
    if (onTop)
        raise();
    if (!isVisible())
        show();
}

void ZAnalogMonitor::applyOutputOptions(int flags)
{
    if (!m_renderWindow)
        return;
    if (flags & 4)
        m_renderWindow->setTestOutput(zanalogmonitor::setting("DrawLine"));
    if (flags & 2)
        m_renderWindow->setPreventCrash(zanalogmonitor::setting(ZConfigKey::EnableZAR));
}

void ZAnalogMonitor::applyCursor()
{
    setCursor(zanalogmonitor::setting("MouseHiddenOnOutScreen") ? QCursor(Qt::BlankCursor) : QCursor(Qt::ArrowCursor));
}

PointRect ZAnalogMonitor::monitorFrameRect(const PointRect &monitor, const PointRect &screen)
{
    using zanalogmonitor::distanceFromLine;
    PointRect frame{};
    for (int i = 0; i < 4; ++i) {
        frame.pt[i].x = distanceFromLine(monitor.pt[0], monitor.pt[2], screen.pt[i], monitor.pt[3]);
        frame.pt[i].y = distanceFromLine(monitor.pt[0], monitor.pt[1], screen.pt[i], monitor.pt[3]);
    }
    return frame;
}

ZRenderRectBase *ZAnalogMonitor::addScreenCanvas(ZCanvasItem *canvas, ZMonitorItem *screen)
{
    if (!canvas || !screen || !m_monitor || !canvas->renderTarget())
        return nullptr;
    ZRenderWindow *target = renderWindow();
    if (!target->coreObject())
        return nullptr;
    const st_MonitorInfoStru &record = screen->getInfo();
    const PointRect source = record.position;
    const PointRect destination = monitorFrameRect(m_monitor->getInfo().posInSrceenMangeDlg, record.posInSrceenMangeDlg);
    IZorvaneRenderObject *canvasCore = canvas->renderTarget();
    const QList<ZRenderRectBase *> existing = screen->getRenderRectList([canvasCore, target](ZRenderRectBase *rect) {
        return rect->info().srcObj == canvasCore && rect->info().dstObj.object() == target;
    });
    if (!existing.isEmpty()) {
        ZRenderRectBase *rect = existing.first();
        rect->setCorners(source, destination);
        rect->update(false);
        DeforMergeManagerGetter()->updateMonitorDstRect(screen);
        return rect;
    }

    st_RenderRectInfo info;
    info.owner = screen;
    info.srcObj = canvasCore;
    info.srcType = 1;
    info.dstObj = target;
    info.dstType = 2;
    info.srcRect = source;
    info.dstRect = destination;
    info.mode = 4;
    ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(info);
    if (!rect)
        return nullptr;
    rect->setName(QStringLiteral("Canvas[%1(%2)]->Window[%3]").arg(canvas->name(), record.name, target->name()));
    const bool dark = m_monitor->getInfo().bClosed || zanalogmonitor::setting("RT_BlackOutput");
    rect->resetEffectAlpha(dark ? 0.0f : 1.0f);
    ZProgramItem *program = canvas->program();
    rect->setVisible(program && program->switchFlag() != st_RenderRectInfo::SwitchingIn, true);
    rect->setFrameRenderExclusive(true);
    if (auto *screenItem = dynamic_cast<ZScreenItem *>(screen)) {
        if (record.transform == ScreenTransformProjection)
            DeforMergeManagerGetter()->updateMonitorDeforMergeView(screen, rect);
        else if (record.transform == ScreenTransformLEDShaped)
            screenItem->applyLEDSpecialData({rect});
        screenItem->applyDarkCompensate({rect});
    }
    return rect;
}

void ZAnalogMonitor::updatePlayErea(bool force)
{
    if (force || ZProgramManager::instance()->totalFileCount() > 0)
        showPlayArea();
}

void ZAnalogMonitor::showPlayArea()
{
    m_playAreaWanted = true;
    m_playArea->setGeometry(rect());
    // A closed monitor's window shows its background
    m_playArea->setVisible(!m_renderWindow || m_renderWindow->isVisible());
}

void ZAnalogMonitor::onMenuToggled(bool)
{
    setOutputsLocked(!outputsLocked());
}

void ZAnalogMonitor::orderScreenRects()
{
    if (!m_renderWindow)
        return;
    ZRenderWindow *target = m_renderWindow;
    int layer = 0;
    for (ZMonitorItem *screen : ZMonitorManager::instance()->screenList()) {
        ZRenderRectBase *rect =
            screen->findRenderRect([target](ZRenderRectBase *r) { return r->info().dstObj.object() == target; });
        if (rect)
            target->setRenderItemLayer(rect, layer++);
    }
}

void ZAnalogMonitor::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::SettingsChanged: {
        const QStringList keys = zmsg::read<ZMsg::SettingsChanged>(event).value_or(QStringList());
        if (keys.contains(QStringLiteral("OutputSlogan"))) {
            m_slogan = ZConfiger::instance()->getConfigString(QStringLiteral("OutputSlogan"));
            update();
        }
        if (keys.contains(QLatin1String(ZConfigKey::EnableZAR)))
            applyOutputOptions(2);
        if (keys.contains(QStringLiteral("DrawLine")))
            applyOutputOptions(4);
        // A shown window takes the setting at once; one shown later takes it when bound
        if (keys.contains(QStringLiteral("OutputTop")) && isVisible())
            applyStayOnTop();
        break;
    }
    case ZMsg::ProjectOpened:
        update();
        break;
    case ZMsg::MonitorModified:
        if (m_monitor && zmsg::read<ZMsg::MonitorModified>(event) == m_monitor)
            refreshRenderWindow();
        break;
    case ZMsg::ScreenOrderChanged:
        orderScreenRects();
        break;
    case ZMsg::MouseHidingChanged:
        applyCursor();
        break;
    case ZMsg::FileListChanged:
        showPlayArea();
        break;
    case ZMsg::CanvasAdded: {
        ZCanvasItem *canvas = zmsg::read<ZMsg::CanvasAdded>(event);
        if (!canvas || !m_monitor)
            break;
        auto *stage = qobject_cast<ZStageItem *>(zmsg::senderOf<ZMsg::CanvasAdded>(event));
        if (!stage || stage->guid() != ZStageIds::OutputStage)
            break;
        QList<ZMonitorItem *> screens;
        ZMonitorManager::instance()->screensOfMonitor(m_monitor, screens, true);
        for (ZMonitorItem *screen : screens)
            addScreenCanvas(canvas, screen);
        break;
    }
    default:
        QDialog::customEvent(event);
    }
}

int ZAnalogMonitor::sloganBoxHeight(const QString &slogan, int lineHeight)
{
    return slogan.split(QStringLiteral("\r\n")).size() * lineHeight;
}

void ZAnalogMonitor::paintEvent(QPaintEvent *)
{
    if (!ZProjectStatus::isOpen())
        return;
    const QPixmap picture = composeBackground(m_background, m_slogan, ZProjectStatus::projectsMade());
    QPainter painter(this);
    painter.drawPixmap(rect(), picture);
}

QPixmap ZAnalogMonitor::composeBackground(const QPixmap &background, const QString &slogan, int documentsSinceStart)
{
    QPixmap picture = background.isNull() ? QPixmap(1920, 2160) : background;
    // No picture, or a project document made since start before this one: the slogan stands on black
    if (background.isNull() || documentsSinceStart > 1)
        picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"), 85);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#FFDC5B")));
    const int height = sloganBoxHeight(slogan, painter.fontMetrics().height());
    painter.drawText(QRect(0, 1780, picture.width(), height), Qt::AlignHCenter, slogan);
    painter.end();
    return picture;
}

void ZAnalogMonitor::showEvent(QShowEvent *event)
{
    if (ZProgramManager::instance()->totalFileCount() > 0)
        showPlayArea();
    QDialog::showEvent(event);
}

void ZAnalogMonitor::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressPosition = event->pos();
    }
}

void ZAnalogMonitor::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void ZAnalogMonitor::mouseMoveEvent(QMouseEvent *event)
{
    QDialog::mouseMoveEvent(event);
    if (m_dragging && !outputsLocked())
        move(pos() + event->pos() - m_pressPosition);
}

void ZAnalogMonitor::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->modifiers() & Qt::AltModifier) {
        openWarpPages(event->pos(), event->globalPos());
        return;
    }
    zmsg::post<ZMsg::ShowClickPlay>(nullptr, false);
}

void ZAnalogMonitor::openWarpPages(const QPoint &windowPoint, const QPoint &globalPoint)
{
    if (!m_monitor || width() <= 0 || height() <= 0)
        return;
    const st_MonitorInfoStru &record = m_monitor->getInfo();
    const QPoint point(int(windowPoint.x() * double(record.width) / width()),
                       int(windowPoint.y() * double(record.height) / height()));
    QList<ZMonitorItem *> screens;
    ZMonitorManager::instance()->screensAtPoint(m_monitor, point, screens);
    bool unsupported = false;
    QPoint placement = globalPoint;
    QMap<ZMonitorItem *, QPointer<QObject>> &pages = DeforMergeManagerGetter()->getPageMap();
    for (ZMonitorItem *screen : screens) {
        const E_ScreenTransformMode mode = screen->transform();
        if (mode != ScreenTransformNone && mode != ScreenTransformProjection) {
            unsupported = true;
            continue;
        }
        if (mode == ScreenTransformNone)
            screen->setTransform(ScreenTransformProjection);
        if (auto *open = qobject_cast<ZDeforMergePage *>(pages.value(screen).data())) {
            open->activateWindow();
            continue;
        }
        auto *page = new ZDeforMergePage(this);
        page->setMonitor(screen);
        ZDeforMergePage::showAt(page, placement);
        pages.insert(screen, page);
        placement += QPoint(40, 40);
    }
    if (unsupported)
        ZTipDlg::information(this, QStringLiteral("投影融合"), QStringLiteral("墙角屏以及LED异形不支持投影融合"), ZTipDlg::Ok);
}

void ZAnalogMonitor::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}

void ZAnalogMonitor::closeEvent(QCloseEvent *event)
{
    // The operator cannot close an output window; at SIGTERM it closes, so that the closing of
    // every window goes on to the main window (an ignored close ends it)
    if (ZTerminationSignal::requested())
        event->accept();
    else
        event->ignore();
}

void ZAnalogMonitor::enterEvent(QEvent *)
{
    grabKeyboard();
}

void ZAnalogMonitor::leaveEvent(QEvent *)
{
    releaseKeyboard();
}

void ZAnalogMonitor::contextMenuEvent(QContextMenuEvent *)
{
    if (zorvaneCategory().isDebugEnabled())
        qCDebug(zorvaneCategory) << "ZAnalogMonitor::contextMenuEvent" << geometry();
    QMenu menu(this);
    fillContextMenu(&menu);
    menu.exec(QCursor::pos());
}

void ZAnalogMonitor::fillContextMenu(QMenu *menu)
{
    QAction *lock = menu->addAction(outputsLocked() ? QStringLiteral("解锁窗口") : QStringLiteral("锁定窗口"));
    connect(lock, &QAction::triggered, this, &ZAnalogMonitor::onMenuToggled);
    QAction *restore = menu->addAction(QStringLiteral("还原"));
    connect(restore, &QAction::triggered, this, [this] {
        if (m_monitor)
            setGeometry(m_monitor->getInfo().originalrect);
    });
}

bool ZAnalogMonitor::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    // The system's own window moving exists only on Windows; the X11 build moves in mouseMoveEvent
    return QDialog::nativeEvent(eventType, message, result);
}
