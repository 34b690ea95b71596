#pragma once

#include <QObject>
#include <atomic>

#include "zinstance.h"

// Runs the switch (cut or fade) effects of canvases.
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

private:
    ZRenderCutController();

    std::atomic<int> m_running{0};
};
