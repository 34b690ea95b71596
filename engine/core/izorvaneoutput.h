#pragma once

#include "iunknown.h"

// An encoder, stream or NDI output.
class IZorvaneOutput : public IUnknown
{
protected:
    ~IZorvaneOutput() = default;
};
