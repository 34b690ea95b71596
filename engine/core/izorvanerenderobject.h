#pragma once

#include "iunknown.h"

// Anything a render item can show or draw into: media objects, programs, render targets, frames.
class IZorvaneRenderObject : public IUnknown
{
protected:
    ~IZorvaneRenderObject() = default;
};
