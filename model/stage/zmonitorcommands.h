#pragma once

#include <QSet>
#include <QStringList>
#include <QVariant>

#include "model/stage/st_monitorinfostru.h"

class ZMonitorItem;

// Runs the monitor commands, each built through its own constructor by the maker the command
// layer installs (model/stage/zstagecommands.h), with their default flag word when forward (the
// editors' apply: the related hosts take them too), else with flag word 0 (the layout's own
// synchronisation). An added item's record takes the GUID given; AddMonitor makes the GUIDs of the
// first screens it gives (createScreens), so every host that runs it gives them the same GUIDs.
// Each returns the command's result, an invalid value when no maker is installed. Main thread.
namespace ZMonitorCommands {
ZV_EXPORT QVariant runAddMonitorCommand(QString id, st_MonitorInfoStru record, bool createScreens,
                                        bool forward = false);
ZV_EXPORT QVariant runAddScreenCommand(QString id, st_MonitorInfoStru record, bool forward = false);
ZV_EXPORT QVariant runModifyMonitorCommand(QString id, st_MonitorInfoStru record, bool forward = false);
ZV_EXPORT QVariant runRemoveMonitorCommand(QString id, bool forward = false);
// With the command's default flag word.
ZV_EXPORT QVariant runUpdateScreenLayerCommand(QStringList guids);
} // namespace ZMonitorCommands

// The items' GUIDs.
ZV_EXPORT QSet<QString> guidSetOf(const QList<ZMonitorItem *> &items);
