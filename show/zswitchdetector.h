#pragma once

#include <QObject>

#include "zinstance.h"

// The output-switch guard.
class ZV_EXPORT ZSwitchDetector : public QObject, public Instance<ZSwitchDetector>
{
    Q_OBJECT
    friend class Instance<ZSwitchDetector>;

private:
    ZSwitchDetector();
};
