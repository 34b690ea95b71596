#pragma once

#include "izorvanemedia.h"

// A list of media files played as one medium.
class IZorvanePlaylist : public IZorvaneMedia
{
protected:
    ~IZorvanePlaylist() = default;
};
