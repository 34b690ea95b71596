// The monitor manager's layout packs and the outputs published by display machines.

#include "model/stage/zmonitormanager.h"

#include "engine/core/ivideoplayercom.h"
#include "model/stage/zdeformergemanager.h"
#include "model/stage/zmonitorcommands.h"
#include "model/stage/zmonitoritem.h"
#include "base/core/zshowengine.h"

namespace zmonitormanagerlayout {

ZDataPack packItems(const QString &name, const QString &childName, const QList<ZMonitorItem *> &items)
{
    ZDataPack pack;
    pack.setName(name);
    for (ZMonitorItem *item : items) {
        ZDataPack child;
        child.setName(childName);
        // The record's own kind writes it: a Zeta screen keeps its card and port
        item->packdata(child);
        pack.appendChild(child);
    }
    return pack;
}

} // namespace zmonitormanagerlayout

ZDataPack ZMonitorManager::firstChildNamed(const ZDataPack &pack, const QString &name)
{
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == name)
            return child;
    }
    return ZDataPack::nullPack();
}

ZDataPack ZMonitorManager::packMonitors() const
{
    return zmonitormanagerlayout::packItems(QStringLiteral("Monitors"), QStringLiteral("monitor"), monitorList());
}

ZDataPack ZMonitorManager::packScreens() const
{
    return zmonitormanagerlayout::packItems(QStringLiteral("Screens"), QStringLiteral("screen"), screenList());
}

ZDataPack ZMonitorManager::packLayout() const
{
    // Open warp and blend pages hand their edits to the records first
    if (ZDeforMergeManager *warps = ZDeforMergeManager::instance())
        warps->commitOpenPages();
    ZDataPack pack;
    pack.setName(QStringLiteral("Zorvane"));
    pack.appendChild(packMonitors());
    pack.appendChild(packScreens());
    return pack;
}

void ZMonitorManager::loadLayout(ZDataPack pack)
{
    const ZDataPack layout = firstChildNamed(pack, QStringLiteral("Zorvane"));
    if (!layout.isValid())
        return;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    const bool batched = engine && engine->BeginUpdate() >= 0;
    m_boundedOutputs.clear();
    const ZDataPack monitors = firstChildNamed(layout, QStringLiteral("Monitors"));
    if (monitors.isValid())
        loadMonitors(monitors);
    const ZDataPack screens = firstChildNamed(layout, QStringLiteral("Screens"));
    if (screens.isValid())
        loadScreens(screens);
    if (batched)
        engine->EndUpdate();
}

void ZMonitorManager::loadMonitors(ZDataPack pack)
{
    for (const ZDataPack &child : pack.children()) {
        st_MonitorInfoStru record;
        record.unpack(child);
        noteBounded(record);
        ZMonitorItem *monitor = m_container ? m_container->createMonitor(record) : nullptr;
        if (!monitor)
            continue;
        connectDisplayMachine(record);
        refreshUnlessHeld();
        monitor->pushToCanvas(true);
    }
}

void ZMonitorManager::loadScreens(ZDataPack pack)
{
    for (const ZDataPack &child : pack.children()) {
        st_MonitorInfoStru record;
        record.unpack(child);
        noteBounded(record);
        if (ZMonitorItem *screen = m_container ? m_container->createScreen(record) : nullptr)
            screen->pushToCanvas(true);
    }
}

void ZMonitorManager::noteBounded(const st_MonitorInfoStru &record)
{
    if (record.boundedFields.isEmpty())
        return;
    const QString entry = QStringLiteral("%1 (%2)").arg(record.name, record.boundedFields.join(QStringLiteral(", ")));
    qWarning("ZMonitorManager: out of range, taken as missing: %s", qPrintable(entry));
    m_boundedOutputs << entry;
}

QStringList ZMonitorManager::takeBoundedOutputs()
{
    QStringList bounded;
    bounded.swap(m_boundedOutputs);
    return bounded;
}

void ZMonitorManager::syncLayout(ZDataPack projectPack)
{
    const ZDataPack layout = projectPack.firstChild();
    if (!layout.isValid() || !firstChildNamed(layout, QStringLiteral("Zorvane")).isValid())
        return;
    QMap<QString, ZDataPack> elements;
    QStringList screenOrder;
    const std::function<void(const ZDataPack &)> visit = [&](const ZDataPack &pack) {
        for (const ZDataPack &child : pack.children()) {
            const QString name = child.name();
            if ((name == QLatin1String("monitor") || name == QLatin1String("screen"))
                && child.contains(QStringLiteral("guid"))) {
                const QString guid = child.stringValue(QStringLiteral("guid"));
                elements.insert(guid, child);
                if (name == QLatin1String("screen"))
                    screenOrder << guid;
            }
            visit(child);
        }
    };
    visit(layout);

    const QSet<QString> current = guidSetOf(monitorList() + screenList());
    const QSet<QString> incoming(elements.keyBegin(), elements.keyEnd());
    holdRefresh();
    for (const QString &guid : current - incoming)
        ZMonitorCommands::runRemoveMonitorCommand(guid);
    for (const QString &guid : incoming) {
        st_MonitorInfoStru record;
        record.unpack(elements.value(guid));
        if (current.contains(guid))
            ZMonitorCommands::runModifyMonitorCommand(guid, record);
    }
    for (const QString &guid : incoming - current) {
        const ZDataPack element = elements.value(guid);
        st_MonitorInfoStru record;
        record.unpack(element);
        if (element.name() == QLatin1String("monitor"))
            ZMonitorCommands::runAddMonitorCommand(guid, record, 0);
        else
            ZMonitorCommands::runAddScreenCommand(guid, record);
    }
    releaseRefresh();
    ZMonitorCommands::runUpdateScreenLayerCommand(screenOrder);
}

ZDataPack ZMonitorManager::packDisplayOutputs()
{
    return packOutputRecords(displayOutputs());
}

ZDataPack ZMonitorManager::packOutputRecords(const QList<st_MonitorInfoStru> &outputs)
{
    ZDataPack pack;
    for (const st_MonitorInfoStru &record : outputs) {
        ZDataPack child;
        record.pack(child);
        pack.appendChild(child);
    }
    return pack;
}

void ZMonitorManager::takeRemoteMonitors(const QString &address, const ZDataPack &pack)
{
    QList<st_MonitorInfoStru> records;
    for (const ZDataPack &child : pack.children()) {
        st_MonitorInfoStru record;
        record.unpack(child);
        records.append(record);
    }
    if (records.isEmpty())
        m_remoteOutputs.remove(address);
    else
        m_remoteOutputs.insert(address, records);
}

QList<st_MonitorInfoStru> ZMonitorManager::remoteMonitorsOf(const QString &address) const
{
    return m_remoteOutputs.value(address);
}
