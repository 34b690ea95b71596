#pragma once

#include <QList>
#include <functional>

#include "base/core/zglobal.h"

class ZCanvasItem;
class ZRenderRectBase;
class ZRenderWindow;

// Reroutes the canvas on the window through the window's real texture: the canvas's direct rects
// on the window are copied onto the texture and hidden, and a texture-to-window rect (returned)
// covers the window with the given visibility. Null without window, canvas target or texture.
ZV_EXPORT ZRenderRectBase *buildWindowRenderPath(ZCanvasItem *canvas, ZRenderWindow *window, bool visible);
// Undoes buildWindowRenderPath: the direct rects get the visibility, the texture and its rects go.
// No effect when the window holds no texture for the canvas.
ZV_EXPORT void endWindowRenderPath(ZCanvasItem *canvas, ZRenderWindow *window, bool visible);

// The rects in the order the steady picture stacks them: by the layer the function gives (rects of
// no screen have none and come first), rects of one layer in their given order.
ZV_EXPORT void sortByScreenLayer(QList<ZRenderRectBase *> &rects, const std::function<int(ZRenderRectBase *)> &layerOf);
