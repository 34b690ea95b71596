#pragma once

#include "izorvanemedia.h"

// A media file object (file, stream, device or picture source).
class IZorvaneFile : public IZorvaneMedia
{
protected:
    ~IZorvaneFile() = default;
};
