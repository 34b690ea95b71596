#pragma once

#include <QObject>

#include "zinstance.h"

// The remote-control WebSocket manager.
class ZV_EXPORT ZWebSocketManager : public QObject, public Instance<ZWebSocketManager>
{
    Q_OBJECT
    friend class Instance<ZWebSocketManager>;

private:
    ZWebSocketManager();
};
