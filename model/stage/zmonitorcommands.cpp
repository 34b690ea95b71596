#include "model/stage/zmonitorcommands.h"

#include "model/stage/zstagecommands.h"
#include "model/stage/zmonitoritem.h"

namespace ZMonitorCommands {

QVariant runAddMonitorCommand(QString id, st_MonitorInfoStru record, bool createScreens, bool forward)
{
    const auto &make = ZStageCommands::makers().addMonitor;
    return ZStageCommands::run(make ? make(id, record, createScreens) : nullptr, forward, "AddMonitor");
}

QVariant runAddScreenCommand(QString id, st_MonitorInfoStru record, bool forward)
{
    const auto &make = ZStageCommands::makers().addScreen;
    return ZStageCommands::run(make ? make(id, record) : nullptr, forward, "AddScreen");
}

QVariant runModifyMonitorCommand(QString id, st_MonitorInfoStru record, bool forward)
{
    const auto &make = ZStageCommands::makers().modifyMonitor;
    return ZStageCommands::run(make ? make(id, record) : nullptr, forward, "Monitor::Modify");
}

QVariant runRemoveMonitorCommand(QString id, bool forward)
{
    const auto &make = ZStageCommands::makers().removeMonitor;
    return ZStageCommands::run(make ? make(id) : nullptr, forward, "Monitor::Remove");
}

QVariant runUpdateScreenLayerCommand(QStringList guids)
{
    const auto &make = ZStageCommands::makers().updateScreenLayer;
    return ZStageCommands::run(make ? make(guids) : nullptr, true, "UpdateScreenLayer");
}

} // namespace ZMonitorCommands

QSet<QString> guidSetOf(const QList<ZMonitorItem *> &items)
{
    QSet<QString> guids;
    for (ZMonitorItem *item : items)
        guids.insert(item->guid());
    return guids;
}
