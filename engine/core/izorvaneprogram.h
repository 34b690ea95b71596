#pragma once

#include "izorvanerenderobject.h"

// One scene: render items played together on one clock.
class IZorvaneProgram : public IZorvaneRenderObject
{
protected:
    ~IZorvaneProgram() = default;
};
