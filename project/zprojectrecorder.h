#pragma once

#include <QObject>

#include "zinstance.h"

// The recent-project list.
class ZV_EXPORT ZProjectRecorder : public QObject, public Instance<ZProjectRecorder>
{
    Q_OBJECT
    friend class Instance<ZProjectRecorder>;

private:
    ZProjectRecorder();
};
