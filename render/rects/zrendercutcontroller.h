#pragma once

#include <QObject>

#include "zinstance.h"

class IZorvaneRenderItem;

// Drives the switch effects of render rects bound to engine render items.
class ZV_EXPORT ZRenderCutController : public QObject, public Instance<ZRenderCutController>
{
    Q_OBJECT
    friend class Instance<ZRenderCutController>;

public:
    // Render thread: writes the switch effect's alpha of the item's rect; false when the item is
    // not one of the queued rects.
    bool onRenderNotify(IZorvaneRenderItem *item, qint64 time, float *alpha);
    int queuedRectCount() const { return 0; }

private:
    ZRenderCutController();
};

// The render-cut controller, made on first use.
ZV_EXPORT ZRenderCutController *RenderCutControllerGetter();
