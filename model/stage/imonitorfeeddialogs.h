#pragma once

#include <QMap>

#include "model/stage/st_monitorinfostru.h"
#include "base/core/zglobal.h"

class QWidget;
class ZDialogContentBase;
class ZMonitorItem;

// The bodies of the output feed dialogs that the monitor manager opens (NDI sending, push stream).
// The bodies live with the panels, which install their makers at start-up; without a
// maker the manager opens no dialog. Main thread.

struct NdiSendPanelHooks
{
    // A new body of the "NDI发送" dialog: one row per output monitor.
    QWidget *(*make)() = nullptr;
    // The choices the body holds now, by monitor.
    QMap<ZMonitorItem *, st_MonitorNDIConfig> (*settings)(QWidget *panel) = nullptr;
};
// Takes the NDI sending body's hooks over.
ZV_EXPORT void installNdiSendPanelHooks(const NdiSendPanelHooks &hooks);

using PushStreamFormMaker = ZDialogContentBase *(*)();
// Takes over the maker of the push stream dialog's body.
ZV_EXPORT void installPushStreamFormMaker(PushStreamFormMaker maker);
