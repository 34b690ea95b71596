#include "model/stage/zmonitorcommands.h"

#include "model/stage/zcommandargs.h"
#include "model/stage/zmonitoritem.h"

namespace ZMonitorCommands {

QVariant runAddMonitorCommand(QString id, st_MonitorInfoStru record, int flag, bool forward)
{
    ZCommandArgs args(AddMonitor);
    args.arg(0, id).arg(2, flag);
    record.pack(args.record(1));
    return args.run(forward);
}

QVariant runAddScreenCommand(QString id, st_MonitorInfoStru record, bool forward)
{
    ZCommandArgs args(AddScreen);
    args.arg(0, id);
    record.pack(args.record(1));
    return args.run(forward);
}

QVariant runModifyMonitorCommand(QString id, st_MonitorInfoStru record, bool forward)
{
    ZCommandArgs args(Modify);
    args.arg(0, id);
    record.pack(args.record(1));
    return args.run(forward);
}

QVariant runRemoveMonitorCommand(QString id, bool forward)
{
    return ZCommandArgs(Remove).arg(0, id).run(forward);
}

QVariant runUpdateScreenLayerCommand(QStringList guids)
{
    return ZCommandArgs(UpdateScreenLayer).list(0, guids).run(true);
}

} // namespace ZMonitorCommands

QSet<QString> guidSetOf(const QList<ZMonitorItem *> &items)
{
    QSet<QString> guids;
    for (ZMonitorItem *item : items)
        guids.insert(item->guid());
    return guids;
}
