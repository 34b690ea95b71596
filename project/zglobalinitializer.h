#pragma once

#include <QObject>

#include "zinstance.h"

// The registry of global initialisers.
class ZV_EXPORT ZGlobalInitializer : public QObject, public Instance<ZGlobalInitializer>
{
    Q_OBJECT
    friend class Instance<ZGlobalInitializer>;

private:
    ZGlobalInitializer();
};
