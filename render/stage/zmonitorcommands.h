#pragma once

#include <QSet>
#include <QStringList>
#include <QVariant>

#include "st_monitorinfostru.h"

class ZMonitorItem;

// Runs the monitor commands with flag word 0 (not forwarded to other hosts), built through the
// command factory from their argument packs: position 0 the GUID, 1 the record, 2 the flag
// (AddMonitor); UpdateScreenLayer takes the GUID list at 0. Each returns the command's result, an
// invalid value when no command of that id is registered. Main thread.
namespace ZMonitorCommands {
enum TypeId { AddMonitor = 701, AddScreen = 702, Remove = 703, Modify = 704, UpdateScreenLayer = 705 };
ZV_EXPORT QVariant runAddMonitorCommand(QString id, st_MonitorInfoStru record, int flag);
ZV_EXPORT QVariant runAddScreenCommand(QString id, st_MonitorInfoStru record);
ZV_EXPORT QVariant runModifyMonitorCommand(QString id, st_MonitorInfoStru record);
ZV_EXPORT QVariant runRemoveMonitorCommand(QString id);
// With the command's default flag word.
ZV_EXPORT QVariant runUpdateScreenLayerCommand(QStringList guids);
} // namespace ZMonitorCommands

// The items' GUIDs.
ZV_EXPORT QSet<QString> guidSetOf(const QList<ZMonitorItem *> &items);
