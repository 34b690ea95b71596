#include "zrendercutcontroller.h"

ZRenderCutController::ZRenderCutController()
{
    autoRelease = true;
}

void ZRenderCutController::cutFinished()
{
    int running = m_running.load();
    while (running > 0 && !m_running.compare_exchange_weak(running, running - 1)) {
    }
}

bool ZRenderCutController::onRenderNotify(IZorvaneRenderItem *item, qint64 time, float *alpha)
{
    Q_UNUSED(item)
    Q_UNUSED(time)
    Q_UNUSED(alpha)
    // No rect is queued for a switch
    return false;
}

ZRenderCutController *RenderCutControllerGetter()
{
    return ZRenderCutController::instance();
}
