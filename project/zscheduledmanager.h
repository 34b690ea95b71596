#pragma once

#include <QObject>

#include "zinstance.h"

// The scheduler of timed commands.
class ZV_EXPORT ZScheduledManager : public QObject, public Instance<ZScheduledManager>
{
    Q_OBJECT
    friend class Instance<ZScheduledManager>;

private:
    ZScheduledManager();
};
