#pragma once

#include "iunknown.h"

// The engine's audio mixer.
class IZorvaneAudioMixer : public IUnknown
{
protected:
    ~IZorvaneAudioMixer() = default;
};
