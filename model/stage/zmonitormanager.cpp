#include "model/stage/zmonitormanager.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QScreen>

#include "model/stage/ioutputwindow.h"
#include "base/core/zmessages.h"
#include "model/stage/zmonitoritem.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmenucommands.h"
#include "base/core/zprojectopen.h"
#include "model/stage/zdeformergemanager.h"
#include "model/stage/zomnisplit.h"
#include "base/core/zpointrect.h"
#include "base/core/zprojectstatus.h"
#include "model/stage/zpushstreammanager.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/ihostlink.h"
#include "base/core/zmessageids.h"
#include "base/toolkit/dialogs/ztipdlg.h"

ZMonitorManager::ZMonitorManager()
    : m_pushStreams(new ZPushStreamManager(this))
{
    autoRelease = true;
    // Once a process: whichever manager comes, the dialogs are those of the show's outputs. The
    // settings menu shows them after the central control's entry; the push needs an open project.
    static const bool declared = ZMenuCommands::declare(
        nullptr,
        {ZMenuEntry::action(ZMenuId::SettingMenu, ZMenuId::NdiSendSettings, "NDI发送",
                            [] {
                                if (ZMonitorManager *outputs = Instance<ZMonitorManager>::instance())
                                    outputs->ndiSendSetting();
                            })
             .withPicture("icon_videosend.png"),
         ZMenuEntry::action(ZMenuId::SettingMenu, ZMenuId::PushStreamSettings, "直播推流-rtmp",
                            [] {
                                if (ZMonitorManager *outputs = Instance<ZMonitorManager>::instance())
                                    outputs->pushStreamSetting();
                            })
             .withPicture("icon_rtmp.png")
             .enabledWhen(&ZCMD::isProjectOpen)},
        ZMenuId::CentralControlSettings);
    Q_UNUSED(declared)
    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : {ZMsg::MonitorModified, ZMsg::ProjectCloseDone, ZMsg::ProjectOpened, ZMsg::NodeFound,
                   ZMsg::NamedDataPublished})
        messages->subscribe(this, id);
}

ZMonitorManager::~ZMonitorManager()
{
    clearAll();
    if (m_container)
        m_container->setChangeCallback({});
}

void ZMonitorManager::setMonitorSet(IMonitorContainer *container)
{
    if (m_container)
        m_container->setChangeCallback({});
    m_container = container;
    if (!m_container)
        return;
    QPointer<ZMonitorManager> self(this);
    m_container->setChangeCallback([self] {
        if (self)
            self->adapterInfoChanged();
    });
    hostLink()->publishData(QStringLiteral("RemoteMonitors"), packDisplayOutputs());
}

void ZMonitorManager::connectDisplayMachine(const st_MonitorInfoStru &record)
{
    const bool remote = !record.address.isEmpty() && !record.address.contains(QLatin1String("127.0.0.1"));
    IHostLink *network = hostLink();
    if (remote && network->isValid() && network->role() == 2)
        network->addConnection(16, record.address);
}

void ZMonitorManager::adapterInfoChanged()
{
    if (!ZProjectStatus::isOpen())
        return;
    QPointer<ZMonitorManager> self(this);
    QTimer::singleShot(100, this, [self] {
        if (self)
            self->refreshUnlessHeld();
    });
}

QList<ZMonitorItem *> ZMonitorManager::monitorList() const
{
    return m_container ? m_container->monitors() : QList<ZMonitorItem *>();
}

QList<ZMonitorItem *> ZMonitorManager::screenList() const
{
    return m_container ? m_container->screens() : QList<ZMonitorItem *>();
}

ZMonitorItem *ZMonitorManager::addMonitor(const st_MonitorInfoStru &info)
{
    if (!m_container)
        return nullptr;
    ZMonitorItem *monitor = m_container->createMonitor(info);
    if (!monitor)
        return nullptr;
    connectDisplayMachine(info);
    refreshUnlessHeld();
    return monitor;
}

ZMonitorItem *ZMonitorManager::addScreen(const st_MonitorInfoStru &info)
{
    return m_container ? m_container->createScreen(info) : nullptr;
}

bool ZMonitorManager::removeMonitor(ZMonitorItem *monitor)
{
    if (monitor) {
        releaseOutputWindow(monitor->bindedAnalog());
        ZRenderRectManager::instance()->removeRenderRectByOwner(monitor);
    }
    return m_container && m_container->removeMonitor(monitor);
}

bool ZMonitorManager::removeScreen(ZMonitorItem *screen)
{
    if (screen) {
        screen->getInfo().bClosed = true;
        QList<ZMonitorItem *> met;
        monitorsOfScreen(screen, met, true);
        rebuildOutputPaths([met](ZMonitorItem *monitor) { return met.contains(monitor); });
        ZRenderRectManager::instance()->removeRenderRectByOwner(screen);
        if (ZDeforMergeManager *warps = DeforMergeManagerGetter())
            warps->removeWatchData(screen);
    }
    return m_container && m_container->removeScreen(screen);
}

void ZMonitorManager::setScreenLayers(const QStringList &guids)
{
    if (m_container)
        m_container->setScreenLayers(guids);
}

int ZMonitorManager::screenLayer(ZMonitorItem *screen) const
{
    return m_container ? m_container->screenLayer(screen) : 0;
}

QStringList ZMonitorManager::remoteAddresses() const
{
    QStringList addresses;
    for (ZMonitorItem *monitor : monitorList()) {
        if (monitor->isRemote())
            addresses << monitor->getInfo().address;
    }
    return addresses;
}

void ZMonitorManager::clearAll()
{
    if (m_container) {
        for (ZMonitorItem *monitor : m_container->monitors())
            removeMonitor(monitor);
        for (ZMonitorItem *screen : m_container->screens())
            removeScreen(screen);
    }
    const QList<QSharedPointer<IOutputWindow>> pool = m_pool;
    m_pool.clear();
    for (const QSharedPointer<IOutputWindow> &window : pool)
        window->bindMonitor(nullptr);
}

void ZMonitorManager::holdRefresh()
{
    ++m_hold;
}

void ZMonitorManager::releaseRefresh()
{
    if (--m_hold <= 0) {
        m_hold = 0;
        refreshOutputs();
    }
}

void ZMonitorManager::refreshUnlessHeld()
{
    if (m_hold <= 0) {
        m_hold = 0;
        refreshOutputs();
    }
}

void ZMonitorManager::refreshOutputs()
{
    if (ZProjectStatus::isBusy())
        return;
    zmsg::post<ZMsg::OutputsRebuilding>(nullptr, false);
    if (m_container) {
        m_container->refreshItems();
        refreshSideChannels(true);
    }
    zmsg::post<ZMsg::OutputsRebuilt>(nullptr, false);
}

void ZMonitorManager::refreshSideChannels(bool withPushStream)
{
    const QList<ZMonitorItem *> monitors = monitorList();
    for (ZMonitorItem *monitor : monitors)
        monitor->updateNDISetting(monitor->getInfo().ndiConfig(), true);
    // The push stream follows its monitor's new picture without a restart
    ZMonitorItem *pushed = withPushStream ? m_pushStreams->monitorItem() : nullptr;
    if (pushed && monitors.contains(pushed))
        m_pushStreams->setupOutput(true);
}

void ZMonitorManager::customEvent(QEvent *event)
{
    const int id = int(event->type());
    if (id == ZMsg::ProjectOpened) {
        m_hold = qMax(m_hold, 0);
        if (m_hold == 0)
            refreshOutputs();
    } else if (id == ZMsg::MonitorModified) {
        ZMonitorItem *item = zmsg::read<ZMsg::MonitorModified>(event);
        if (item && monitorList().contains(item))
            refreshUnlessHeld();
    } else if (id == ZMsg::ProjectCloseDone) {
        IHostLink *network = hostLink();
        if (network->isValid())
            network->setConnections(16, {});
    } else if (id == ZMsg::NodeFound) {
        const auto found = zmsg::read<ZMsg::NodeFound>(event);
        if (!found)
            return;
        const ZNetData &node = std::get<0>(*found);
        const auto published = node.data.constFind(QStringLiteral("RemoteMonitors"));
        if (published != node.data.constEnd())
            takeRemoteMonitors(node.address.toString(), *published);
    } else if (id == ZMsg::NamedDataPublished) {
        const auto published = zmsg::read<ZMsg::NamedDataPublished>(event);
        if (!published)
            return;
        const ZNetNamedDataMessage &named = *published;
        if (std::get<1>(named) != QLatin1String("RemoteMonitors"))
            return;
        const ZNetData node = hostLink()->nodeData(std::get<0>(named));
        takeRemoteMonitors(node.address.toString(), std::get<2>(named));
    } else {
        QObject::customEvent(event);
    }
}

bool ZMonitorManager::checkMonitorScreens(const PointRect &corners) const
{
    if (!m_container)
        return false;
    QList<ZMonitorItem *> shown;
    for (ZMonitorItem *monitor : monitorList()) {
        if (monitor->isRemote())
            continue;
        QList<ZMonitorItem *> screens;
        screensOfMonitor(monitor, screens, true);
        for (ZMonitorItem *screen : screens) {
            if (!shown.contains(screen))
                shown.append(screen);
        }
    }
    for (ZMonitorItem *screen : shown) {
        if (pointRectIntersects(corners, screen->getInfo().position, true))
            return true;
    }
    return false;
}

int ZMonitorManager::outputsPerRow(const QVector<int> &screenWidths)
{
    const int n = screenWidths.size();
    if (n <= 3)
        return qMax(1, n);
    // Widths of screens 1 to 4 (screen 0 not counted), summed in 64 bits
    const auto w = [&screenWidths](int k) { return k < screenWidths.size() ? qint64(screenWidths.at(k)) : 0; };
    const qint64 s2 = w(1) + w(2);
    const qint64 s3 = s2 + w(3);
    const qint64 s4 = s3 + w(4);
    constexpr qint64 StageWidth = 49920;
    if ((s2 + s3) / 2 >= StageWidth)
        return 2;
    if ((s3 + s4) / 2 >= StageWidth)
        return 3;
    if (s4 >= StageWidth)
        return 4;
    return n;
}

int ZMonitorManager::desktopOutputsPerRow()
{
    QVector<int> widths;
    for (QScreen *screen : QGuiApplication::screens())
        widths.append(screen->geometry().width());
    return outputsPerRow(widths);
}

QList<st_MonitorInfoStru> ZMonitorManager::defaultMonitorRecords(const QVector<st_DisplayOutputStru> &outputs,
                                                                 int perRow, const QString &word)
{
    QList<st_MonitorInfoStru> records;
    perRow = qMax(1, perRow);
    int generated = 1;
    int port = 1;
    int x = 0;
    int previousRow = 0;
    for (int i = 1; i < outputs.size(); ++i) {
        const int k = i - 1;
        const QRect rect = outputs.at(i).desktopRect();
        st_MonitorInfoStru record;
        if (!takeOmniName(outputs.at(i), record))
            record.name = word + QString::number(generated++);
        record.edid = outputs.at(i).deviceText;
        const int row = k / perRow;
        if (row != previousRow)
            x = 0;
        record.position = pointRectFromRect(QRectF(x, qreal(row) * rect.height(), rect.width(), rect.height()));
        record.posInSrceenMangeDlg = record.position;
        record.width = float(rect.width());
        record.height = float(rect.height());
        record.originalrect = rect;
        record.address = QStringLiteral("127.0.0.1");
        record.iBindPort = outputs.at(i).unbound ? -1 : port;
        ++port;
        record.bClosed = i > 1;
        x += rect.width();
        previousRow = row;
        records.append(record);
    }
    return records;
}

bool ZMonitorManager::takeOmniName(const st_DisplayOutputStru &output, st_MonitorInfoStru &record)
{
    const int length = int(output.edid.size());
    if (!ZOmniSplit::isOmniEdid(output.edid.data(), length))
        return false;
    record.name = ZOmniSplit::omniEdidName(output.edid.data(), length);
    record.omni = ZOmniSplit::omniEdidIndex(output.edid.data(), length);
    return true;
}

QString ZMonitorManager::nextFreeName(const QString &word, const QStringList &taken)
{
    QString candidate;
    for (int n = 1; n <= 1000; ++n) {
        candidate = word + QString::number(n);
        if (!taken.contains(candidate))
            return candidate;
    }
    return QStringLiteral("  ") + candidate;
}

void ZMonitorManager::screenRecordFromMonitor(const st_MonitorInfoStru &monitor, st_MonitorInfoStru &screen)
{
    screen.width = monitor.width;
    screen.height = monitor.height;
    screen.angle = monitor.angle;
    screen.bNameHidden = false;
    screen.position = monitor.position;
    screen.posInSrceenMangeDlg = monitor.position;
}

ZMonitorManager *MonitorManagerGetter()
{
    return ZMonitorManager::instance();
}
