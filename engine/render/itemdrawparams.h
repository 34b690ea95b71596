#pragma once

#include "renderlook.h"

// The item draw parameters of the engine's draw description: the render item's look.
struct ItemDrawParams : RenderLook
{
};
