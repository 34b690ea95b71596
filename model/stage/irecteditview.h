#pragma once

#include "base/core/zglobal.h"

class ZRenderRectBase;

// What a stage asks of the edit view that shows its edit window (the view is that window's
// widget or one of its parents): the selection, the edit rectangle and the rectangles' locks.
// surfaces/views' ZRenderEditWidget implements it. Main thread.
class ZV_EXPORT IRectEditView
{
public:
    virtual ~IRectEditView();

    // Nothing stays selected.
    virtual void clearSelection() = 0;
    // The rectangle whose handles are shown; null for none.
    virtual void setEditRect(ZRenderRectBase *rect) = 0;
    // Whether the rectangle can be moved and resized in the view.
    virtual void setRectLocked(ZRenderRectBase *rect, bool locked) = 0;
};
