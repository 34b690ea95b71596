#include "model/stage/zmonitorcommands.h"

#include "model/stage/zcommandargs.h"
#include "model/stage/zmonitoritem.h"

namespace ZMonitorCommands {

QVariant runAddMonitorCommand(QString id, st_MonitorInfoStru record, bool createScreens, bool forward)
{
    // The item takes the GUID given, as the command's own constructor has it
    record.guid = id;
    ZCommandArgs args(AddMonitor);
    // In the command's order: the pack keeps its attributes in the order written
    args.arg(GuidArg, id);
    record.pack(args.record(RecordArg));
    args.arg(CreateScreensArg, createScreens);
    return args.run(forward);
}

QVariant runAddScreenCommand(QString id, st_MonitorInfoStru record, bool forward)
{
    record.guid = id;
    ZCommandArgs args(AddScreen);
    args.arg(GuidArg, id);
    record.pack(args.record(RecordArg));
    return args.run(forward);
}

QVariant runModifyMonitorCommand(QString id, st_MonitorInfoStru record, bool forward)
{
    ZCommandArgs args(Modify);
    args.arg(GuidArg, id);
    record.pack(args.record(RecordArg));
    return args.run(forward);
}

QVariant runRemoveMonitorCommand(QString id, bool forward)
{
    return ZCommandArgs(Remove).arg(GuidArg, id).run(forward);
}

QVariant runUpdateScreenLayerCommand(QStringList guids)
{
    return ZCommandArgs(UpdateScreenLayer).list(ScreenGuidsArg, guids).run(true);
}

} // namespace ZMonitorCommands

QSet<QString> guidSetOf(const QList<ZMonitorItem *> &items)
{
    QSet<QString> guids;
    for (ZMonitorItem *item : items)
        guids.insert(item->guid());
    return guids;
}
