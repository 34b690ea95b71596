#pragma once

#include <QSet>
#include <QStringList>
#include <QVariant>

#include "model/stage/st_monitorinfostru.h"

class ZMonitorItem;

// Runs the monitor commands, built through the command factory from their argument packs, with
// their default flag word when forward (the editors' apply: the related hosts take them too), else
// with flag word 0 (the layout's own synchronisation): the GUID, the record (an added item's record
// takes the GUID) and AddMonitor's flag at the positions below; UpdateScreenLayer takes the GUID
// list. Each returns the command's result, an invalid value when no command of that id is
// registered. Main thread. The packs are those the commands' argument constructors write, but that
// AddMonitor's screen GUIDs are left to the command (it makes one per screen it adds).
namespace ZMonitorCommands {
enum TypeId { AddMonitor = 701, AddScreen = 702, Remove = 703, Modify = 704, UpdateScreenLayer = 705 };
// The positions of their arguments, for the packs written here and the commands' own field lists
enum ArgPosition { GuidArg = 0, RecordArg = 1, CreateScreensArg = 2, ScreenGuidsArg = 0 };
// The flag: whether the monitor makes its screens (written as the command writes it, a bool).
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
