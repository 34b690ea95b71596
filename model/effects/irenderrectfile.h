#pragma once

#include "engine/core/reelboxtypes.h"
#include "base/core/zglobal.h"

class IZorvaneMedia;
class QObject;
struct st_CoverMaskStru;

// What a render rectangle and its effects read of the program file item that owns it; the show's
// file item base implements it, and the rectangle code finds it from the rectangle's owner with
// dynamic_cast. Main thread.
class ZV_EXPORT IRenderRectFile
{
public:
    virtual ~IRenderRectFile() = default;

    // The file item as an object, for guards and messages.
    virtual QObject *rectFileObject() = 0;
    // The engine object the item shows; null while none.
    virtual IZorvaneMedia *coreObj() const = 0;
    // The item's look as the engine takes it.
    virtual VIDEO_PROPERTY videoProperty() const = 0;
    // The record's sound level (0..100).
    virtual float recordVolume() const = 0;
    // The record's opacity (0..1).
    virtual float recordAlpha() const = 0;
    // The record's cover mask.
    virtual st_CoverMaskStru &coverMask() = 0;
};

class ZRenderRectBase;

// The program file item that owns the rectangle; null for a null rectangle, another owner, or
// while no finder is installed.
ZV_EXPORT IRenderRectFile *renderRectFile(ZRenderRectBase *rect);

using RenderRectFileFinder = IRenderRectFile *(*)(ZRenderRectBase *rect);
// Takes the finder over; the rectangles' code installs it at start-up.
ZV_EXPORT void installRenderRectFileFinder(RenderRectFileFinder finder);
