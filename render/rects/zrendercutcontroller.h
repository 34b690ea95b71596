#pragma once

#include <QObject>
#include <atomic>

#include "zinstance.h"

class IZorvaneRenderItem;

// Drives the switch (cut or fade) effects of render rects bound to engine render items.
class ZV_EXPORT ZRenderCutController : public QObject, public Instance<ZRenderCutController>
{
    Q_OBJECT
    friend class Instance<ZRenderCutController>;

public:
    // True while switch effects are queued or running.
    bool isCutting() const { return m_running.load() > 0; }
    // A switch effect was queued; each one ends with cutFinished.
    void cutQueued() { ++m_running; }
    void cutFinished();
    // Render thread: writes the switch effect's alpha of the item's rect; false when the item is
    // not one of the queued rects.
    bool onRenderNotify(IZorvaneRenderItem *item, qint64 time, float *alpha);
    int queuedRectCount() const { return 0; }

private:
    ZRenderCutController();

    std::atomic<int> m_running{0};
};

// The render-cut controller, made on first use.
ZV_EXPORT ZRenderCutController *RenderCutControllerGetter();
