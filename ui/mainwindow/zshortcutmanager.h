#pragma once

#include <QObject>

#include "zinstance.h"

// The process-wide registry of keyboard shortcuts.
class ZV_EXPORT ZShortCutManager : public QObject, public Instance<ZShortCutManager>
{
    Q_OBJECT
    friend class Instance<ZShortCutManager>;

private:
    ZShortCutManager();
};
