#include "actions/commands/cmdaddmonitor.h"

#include <QCoreApplication>

#include "actions/commands/cmdaddscreen.h"
#include "model/stage/zomnisplit.h"
#include "base/core/zcommandpacks.h"
#include "base/core/zcommandmanager.h"
#include "base/core/ihostlink.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Monitor {

namespace {
const int kSlaveOrDisplayRoles = 0x08 | 0x10;

QSize realSize(const st_MonitorInfoStru &info)
{
    return QSize(int(info.width), int(info.height));
}
} // namespace

AddMonitor::AddMonitor(const QString &guid, const st_MonitorInfoStru &info, bool createScreens)
    : m_guid(guid), m_info(info), m_createScreens(createScreens)
{
    m_info.guid = guid;
    if (m_createScreens) {
        const int count = m_info.omni >= 0 ? ZOmniSplit::splitRegions(realSize(m_info)).size() : 1;
        for (int i = 0; i < count; ++i)
            m_screenGuids << ZSafeObjectRegistry::createGuid();
    }
    writeFields(*this);
}

AddMonitor::AddMonitor(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AddMonitor::writeScreenGuids(ZDataPack &pack, int position, const QStringList &guids)
{
    // A split always has a region: only a command that makes no screens has no GUIDs
    if (!guids.isEmpty())
        ZCMD::field::writeList(pack, position, guids);
}

void AddMonitor::readScreenGuids(const ZDataPack &pack, int position, QStringList &guids)
{
    guids = ZCMD::toStringList(ZCMD::field::readListValues(pack, position));
}

QList<st_MonitorInfoStru> AddMonitor::firstScreenRecords() const
{
    ZMonitorManager *manager = MonitorManagerGetter();
    const st_MonitorInfoStru &monitor = m_monitor->getInfo();
    QList<st_MonitorInfoStru> records;
    if (!m_monitor->isOmni()) {
        QStringList taken;
        for (ZMonitorItem *screen : manager->screenList())
            taken << screen->getInfo().name;
        st_MonitorInfoStru record;
        record.name = ZMonitorManager::nextFreeName(QCoreApplication::translate("ZMonitorManager", "屏幕"), taken);
        ZMonitorManager::screenRecordFromMonitor(monitor, record);
        records << record;
        return records;
    }
    const PointD corner = monitor.posInSrceenMangeDlg.pt[0];
    for (const OmniRegion &region : ZOmniSplit::splitRegions(m_monitor->getRealSize())) {
        st_MonitorInfoStru record;
        record.name = monitor.omni >= 1 ? QStringLiteral("DVI%1-%2").arg(monitor.omni).arg(region.name)
                                        : QStringLiteral("DVI-%1").arg(region.name);
        PointRect place = pointRectFromRect(region.rect);
        pointRectTranslate(place, float(corner.x), float(corner.y));
        record.posInSrceenMangeDlg = place;
        record.position = place;
        records << record;
    }
    return records;
}

void AddMonitor::redo()
{
    ZMonitorManager *manager = MonitorManagerGetter();
    m_monitor = manager->addMonitor(m_info);
    setResult(QVariant::fromValue(m_monitor));
    if (!m_monitor || !m_createScreens || manager->screenCount() >= 1)
        return;
    const QList<st_MonitorInfoStru> records = firstScreenRecords();
    // The network's role: the display program's comes from its variant, not from the setting
    const int role = hostLink()->role();
    for (int i = 0; i < records.size(); ++i) {
        // A pack from a builder that carried too few GUIDs still gets one GUID per screen
        const QString guid = i < m_screenGuids.size() ? m_screenGuids.at(i) : ZSafeObjectRegistry::createGuid();
        const ZCMD::ZCommandPtr screen(new AddScreen(guid, records.at(i)));
        if (role & kSlaveOrDisplayRoles)
            ZCMD::executeCommand(screen);
        else
            ZCMD::executeOutsideCommand(screen);
    }
}

} // namespace Monitor
} // namespace CmdImpl
