#pragma once

#include "izorvanerenderobject.h"

// A playable media object: a file or a playlist.
class IZorvaneMedia : public IZorvaneRenderObject
{
protected:
    ~IZorvaneMedia() = default;
};
