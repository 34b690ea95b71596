#pragma once

#include <QStringList>

#include "model/stage/st_monitorinfostru.h"
#include "base/core/zcommandaction.h"

class ZMonitorItem;

namespace CmdImpl {
namespace Monitor {

// Adds an output monitor; on request gives a project without screens its first screens (one that
// covers the monitor, or one per output region of an Omni device). Position 3 carries the GUIDs
// of those screens, made by the builder, so every host gives them the same GUIDs.
class ZV_EXPORT AddMonitor : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddMonitor, 701)

public:
    // The record's guid becomes the guid argument.
    AddMonitor(const QString &guid, const st_MonitorInfoStru &info, bool createScreens);
    explicit AddMonitor(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AddMonitor::m_guid), ZCMD::record(1, &AddMonitor::m_info),
                               ZCMD::arg(2, &AddMonitor::m_createScreens),
                               ZCMD::form<&writeScreenGuids, &readScreenGuids>(3, &AddMonitor::m_screenGuids));
    }

    // The monitor through the monitor manager; then the first screens, each an AddScreen of its
    // own (ordinary on a slave or display host, an outside command elsewhere).
    void redo() override;
    // The new monitor; null when none was made.
    ZMonitorItem *result() const { return m_monitor; }
    QStringList screenGuids() const { return m_screenGuids; }

private:
    QList<st_MonitorInfoStru> firstScreenRecords() const;
    // The screens' GUIDs, carried only by a command that makes the first screens
    static void writeScreenGuids(ZDataPack &pack, int position, const QStringList &guids);
    static void readScreenGuids(const ZDataPack &pack, int position, QStringList &guids);

    QString m_guid;
    st_MonitorInfoStru m_info;
    bool m_createScreens = false;
    QStringList m_screenGuids;
    ZMonitorItem *m_monitor = nullptr;
};

} // namespace Monitor
} // namespace CmdImpl
