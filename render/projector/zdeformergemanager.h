#pragma once

#include <QObject>

#include "zinstance.h"

// The per-monitor warp and blend manager.
class ZV_EXPORT ZDeforMergeManager : public QObject, public Instance<ZDeforMergeManager>
{
    Q_OBJECT
    friend class Instance<ZDeforMergeManager>;

private:
    ZDeforMergeManager();
};
