#pragma once

#include "iunknown.h"

// A shader effect with named parameters, chained on render items.
class IZorvaneEffectInstance : public IUnknown
{
protected:
    ~IZorvaneEffectInstance() = default;
};
