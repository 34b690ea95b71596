#pragma once

#include <QObject>

#include "zinstance.h"

// The process-wide monitor manager.
class ZV_EXPORT ZMonitorManager : public QObject, public Instance<ZMonitorManager>
{
    Q_OBJECT
    friend class Instance<ZMonitorManager>;

private:
    ZMonitorManager();
};

// The monitor manager, made on first use.
extern "C" ZV_EXPORT ZMonitorManager *MonitorManagerGetter();
