#pragma once

#include "engine/core/reelboxtypes.h"
#include "base/core/zglobal.h"

// Maps between canvas coordinates and the pixels of the view that shows the canvas. The canvas
// edit view implements it; render rectangles place their frames with it and the collision
// detector takes its snap distance from it. Main thread.
class ZV_EXPORT ZPointRectMapper
{
public:
    virtual ~ZPointRectMapper() = default;
    // A canvas rectangle as view pixels.
    virtual PointRect mapToView(const PointRect &rect) const = 0;
    // View pixels as a canvas rectangle.
    virtual PointRect mapToCanvas(const PointRect &rect) const = 0;
    // A length of view pixels in canvas units.
    virtual int toCanvasLength(int length) const = 0;
};
