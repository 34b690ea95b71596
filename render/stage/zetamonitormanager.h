#pragma once

#include <QObject>

#include "zinstance.h"

// The monitor manager of the Zeta variant.
class ZV_EXPORT ZetaMonitorManager : public QObject, public Instance<ZetaMonitorManager>
{
    Q_OBJECT
    friend class Instance<ZetaMonitorManager>;

private:
    ZetaMonitorManager();
};
