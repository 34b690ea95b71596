#pragma once

#include "izorvanerenderobject.h"

// A frame overlay; owned by the host alone.
class IZorvaneFrame : public IZorvaneRenderObject
{
protected:
    ~IZorvaneFrame() = default;
};
