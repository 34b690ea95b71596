#pragma once

#include <QObject>

#include "zinstance.h"

// The process-wide media manager.
class ZV_EXPORT ZMediaManager : public QObject, public Instance<ZMediaManager>
{
    Q_OBJECT
    friend class Instance<ZMediaManager>;

private:
    ZMediaManager();
};
