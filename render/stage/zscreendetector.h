#pragma once

#include <QObject>

#include "zinstance.h"

// Watches the screens of the machine.
class ZV_EXPORT ZScreenDetector : public QObject, public Instance<ZScreenDetector>
{
    Q_OBJECT
    friend class Instance<ZScreenDetector>;

private:
    ZScreenDetector();
};
