#pragma once

#include <QObject>

#include "zinstance.h"

// The manager of the Omni devices.
class ZV_EXPORT OmniManager : public QObject, public Instance<OmniManager>
{
    Q_OBJECT
    friend class Instance<OmniManager>;

private:
    OmniManager();
};
