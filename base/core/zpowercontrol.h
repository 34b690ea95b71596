#pragma once

#include <QString>

#include "base/core/zglobal.h"

// The computer's power switch as the scheduled shutdown uses it. Tests put in their own.
class ZV_EXPORT ZPowerControl
{
public:
    virtual ~ZPowerControl() = default;
    // Asks the system to power off without forcing applications to close. False when the system
    // refused or could not be asked; *error then says why.
    virtual bool powerOff(QString *error) = 0;
};
