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
