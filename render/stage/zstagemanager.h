#pragma once

#include <QObject>

#include "zinstance.h"

// The process-wide stage manager.
class ZV_EXPORT ZStageManager : public QObject, public Instance<ZStageManager>
{
    Q_OBJECT
    friend class Instance<ZStageManager>;

private:
    ZStageManager();
};
