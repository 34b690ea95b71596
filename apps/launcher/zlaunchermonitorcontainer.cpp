#include "zlaunchermonitorcontainer.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "model/stage/ioutputwindow.h"
#include "zlauncheredid.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "model/stage/zscreenitem.h"
#include "model/stage/zetamonitoritem.h"

namespace zlaunchermonitorcontainer {

QList<ZMonitorItem *> listOf(const std::vector<std::unique_ptr<ZMonitorItem>> &items)
{
    QList<ZMonitorItem *> list;
    for (const auto &item : items)
        list << item.get();
    return list;
}

bool take(std::vector<std::unique_ptr<ZMonitorItem>> &items, ZMonitorItem *item)
{
    const auto it = std::find_if(items.begin(), items.end(), [item](const auto &held) { return held.get() == item; });
    if (it == items.end())
        return false;
    items.erase(it);
    return true;
}

bool holds(const std::vector<std::unique_ptr<ZMonitorItem>> &items, ZMonitorItem *item)
{
    return std::any_of(items.begin(), items.end(), [item](const auto &held) { return held.get() == item; });
}

// 1204 with the new item, at once: the canvases draw its frame, the echo its picture.
void announceAdded(ZMonitorItem *item)
{
    if (ZMsgEngine *messages = ZMsgEngine::instance())
        zmsg::post<ZMsg::MonitorItemAdded>(nullptr, item, false);
}

// 1207 from the item going and 1202 with it, at once, while it still exists (a push stream of
// the item stops).
void announceRemoved(ZMonitorItem *item)
{
    if (ZMsgEngine *messages = ZMsgEngine::instance()) {
        zmsg::post<ZMsg::MonitorItemRemoving>(item, item, false);
        zmsg::post<ZMsg::MonitorRemoved>(nullptr, item, false);
    }
}

QString guidOf(const st_MonitorInfoStru &info)
{
    return info.guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : info.guid;
}

} // namespace zlaunchermonitorcontainer

ZLauncherMonitorContainer::ZLauncherMonitorContainer(ZMonitorManager *manager)
    : m_manager(manager ? manager : ZMonitorManager::instance())
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    const auto changed = [this] {
        if (m_onChange)
            m_onChange();
    };
    connect(app, &QGuiApplication::screenAdded, this, [this, changed](QScreen *screen) {
        watchScreen(screen);
        changed();
    });
    connect(app, &QGuiApplication::screenRemoved, this, changed);
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
}

ZLauncherMonitorContainer::~ZLauncherMonitorContainer()
{
    m_onChange = nullptr;
}

void ZLauncherMonitorContainer::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] {
        if (m_onChange)
            m_onChange();
    });
}

void ZLauncherMonitorContainer::bindWindow(ZMonitorItem *monitor)
{
    if (monitor->isRemote())
        return;
    IOutputWindow *window = monitor->bindedAnalog();
    if (!window)
        window = m_manager->takeFreeOutputWindow();
    if (window)
        window->bindMonitor(monitor);
}

ZMonitorItem *ZLauncherMonitorContainer::createMonitor(const st_MonitorInfoStru &info)
{
    ZMonitorItem *monitor = MonitorAllocator(zlaunchermonitorcontainer::guidOf(info));
    monitor->setInfo(info);
    monitor->getInfo().guid = monitor->guid();
    m_monitors.emplace_back(monitor);
    bindWindow(monitor);
    zlaunchermonitorcontainer::announceAdded(monitor);
    return monitor;
}

bool ZLauncherMonitorContainer::removeMonitor(ZMonitorItem *monitor)
{
    if (!zlaunchermonitorcontainer::holds(m_monitors, monitor))
        return false;
    zlaunchermonitorcontainer::announceRemoved(monitor);
    return zlaunchermonitorcontainer::take(m_monitors, monitor);
}

ZMonitorItem *ZLauncherMonitorContainer::createScreen(const st_MonitorInfoStru &info)
{
    ZScreenItem *screen = nullptr;
    if (const auto *zeta = dynamic_cast<const st_ZetaMonitorInfoStru *>(&info)) {
        auto *item = new ZetaMonitorItem(zlaunchermonitorcontainer::guidOf(info));
        item->setInfo(info);
        item->getZetaMonitorInfoPtr()->cardType = zeta->cardType;
        item->bindZetaOutput(zeta->cardID, zeta->portID);
        screen = item;
    } else {
        screen = new ZScreenItem(zlaunchermonitorcontainer::guidOf(info));
        screen->setInfo(info);
    }
    screen->getInfo().guid = screen->guid();
    m_screens.emplace_back(screen);
    // The windows of the monitors it lies on draw it
    ZMonitorManager *manager = m_manager;
    QList<ZMonitorItem *> under;
    manager->monitorsOfScreen(screen, under, true);
    manager->rebuildOutputPaths([under](ZMonitorItem *monitor) { return under.contains(monitor); });
    zlaunchermonitorcontainer::announceAdded(screen);
    return screen;
}

bool ZLauncherMonitorContainer::removeScreen(ZMonitorItem *screen)
{
    if (!zlaunchermonitorcontainer::holds(m_screens, screen))
        return false;
    zlaunchermonitorcontainer::announceRemoved(screen);
    return zlaunchermonitorcontainer::take(m_screens, screen);
}

QList<ZMonitorItem *> ZLauncherMonitorContainer::monitors() const
{
    return zlaunchermonitorcontainer::listOf(m_monitors);
}

QList<ZMonitorItem *> ZLauncherMonitorContainer::screens() const
{
    return zlaunchermonitorcontainer::listOf(m_screens);
}

int ZLauncherMonitorContainer::screenLayer(ZMonitorItem *screen) const
{
    return screens().indexOf(screen);
}

void ZLauncherMonitorContainer::setScreenLayers(const QStringList &guids)
{
    std::stable_sort(m_screens.begin(), m_screens.end(), [&guids](const auto &a, const auto &b) {
        const int i = guids.indexOf(a->guid());
        const int j = guids.indexOf(b->guid());
        return (i < 0 ? guids.size() : i) < (j < 0 ? guids.size() : j);
    });
    zmsg::post<ZMsg::ScreenOrderChanged>(nullptr, false);
}

QVector<ZLauncherMonitorContainer::Display> ZLauncherMonitorContainer::displays() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto nativeRect = [](QScreen *screen) {
        // Desktop pixels: the position stays, the size is the device's
        const QRect area = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        return QRect(area.topLeft(), QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
    };
    QVector<Display> list;
    const QVector<ZLauncherXDisplay> xDisplays = readXDisplays();
    if (xDisplays.isEmpty()) {
        for (QScreen *screen : screens) {
            Display entry;
            entry.screen = screen;
            entry.record.deviceText = screen->name();
            const QRect rect = nativeRect(screen);
            entry.record.left = rect.left();
            entry.record.top = rect.top();
            entry.record.right = rect.x() + rect.width();
            entry.record.bottom = rect.y() + rect.height();
            entry.record.primary = screen == QGuiApplication::primaryScreen() ? 1 : 0;
            list.append(entry);
        }
        return list;
    }
    // Qt's screens of one X screen are siblings; Qt lists the default X screen's first, then the
    // others in order, as the X displays come
    QList<QList<QScreen *>> groups;
    for (QScreen *screen : screens) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [screen](const QList<QScreen *> &g) { return g.first()->virtualSiblings().contains(screen); });
        if (group == groups.end())
            groups.append({screen});
        else
            group->append(screen);
    }
    QList<int> xScreens;
    for (const ZLauncherXDisplay &xDisplay : xDisplays) {
        if (!xScreens.contains(xDisplay.xScreen))
            xScreens.append(xDisplay.xScreen);
    }
    for (const ZLauncherXDisplay &xDisplay : xDisplays) {
        Display entry;
        const QList<QScreen *> group = groups.value(xScreens.indexOf(xDisplay.xScreen));
        for (QScreen *screen : group) {
            if (nativeRect(screen).contains(xDisplay.rect.center()))
                entry.screen = screen;
        }
        if (!entry.screen && !group.isEmpty())
            entry.screen = group.first();
        entry.record.edid = xDisplay.edid;
        entry.record.deviceText = xDisplay.name.isEmpty() && entry.screen ? entry.screen->name() : xDisplay.name;
        entry.record.left = xDisplay.rect.left();
        entry.record.top = xDisplay.rect.top();
        entry.record.right = xDisplay.rect.x() + xDisplay.rect.width();
        entry.record.bottom = xDisplay.rect.y() + xDisplay.rect.height();
        // The primary monitor of the default X screen is the desktop's primary screen
        entry.record.primary = xDisplay.primary && xDisplay.xScreen == xScreens.first() ? 1 : 0;
        list.append(entry);
    }
    // A server that marks no monitor primary: Qt's primary screen is the default screen's first
    const bool marked = std::any_of(list.cbegin(), list.cend(), [](const Display &d) { return d.record.primary; });
    if (!marked && !list.isEmpty())
        list.first().record.primary = 1;
    return list;
}

QVector<st_DisplayOutputStru> ZLauncherMonitorContainer::displayOutputRecords() const
{
    QVector<st_DisplayOutputStru> records;
    for (const Display &display : displays())
        records.append(display.record);
    return records;
}

QScreen *ZLauncherMonitorContainer::displayScreen(int port) const
{
    const QVector<Display> list = displays();
    return port >= 0 && port < list.size() ? list.at(port).screen : nullptr;
}

void ZLauncherMonitorContainer::setChangeCallback(const std::function<void()> &callback)
{
    m_onChange = callback;
}

void ZLauncherMonitorContainer::refreshItems()
{
    for (const auto &monitor : m_monitors)
        bindWindow(monitor.get());
}
