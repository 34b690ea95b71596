#include "cplaystatusevent.h"

#include "ivideoplayercallback.h"

#include <memory>

namespace {
std::mutex playStatusInstanceLock;
std::shared_ptr<CPlayStatusEvent> playStatusInstance;
bool playStatusShutdown = false;
} // namespace

CPlayStatusEvent::CPlayStatusEvent() = default;

CPlayStatusEvent *CPlayStatusEvent::instance()
{
    std::lock_guard<std::mutex> guard(playStatusInstanceLock);
    if (!playStatusInstance && !playStatusShutdown) {
        playStatusInstance.reset(new CPlayStatusEvent);
        playStatusInstance->start("CPlayStatusEvent");
    }
    return playStatusInstance.get();
}

void CPlayStatusEvent::shutdown()
{
    std::shared_ptr<CPlayStatusEvent> object;
    {
        std::lock_guard<std::mutex> guard(playStatusInstanceLock);
        playStatusShutdown = true;
        object = std::move(playStatusInstance);
    }
    // Posters that still hold the object drop their records; the last one frees it
    if (object)
        object->stopWorker();
}

void CPlayStatusEvent::stopWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_pending.clear();
    }
    m_condition.notify_all();
    wait();
}

void CPlayStatusEvent::allowRestart()
{
    std::lock_guard<std::mutex> guard(playStatusInstanceLock);
    playStatusShutdown = false;
}

bool CPlayStatusEvent::postRecord(const EnginePlayStatus &status, bool queued)
{
    std::shared_ptr<CPlayStatusEvent> object;
    {
        std::lock_guard<std::mutex> guard(playStatusInstanceLock);
        object = playStatusInstance;
    }
    return object && object->post(status, queued);
}

void CPlayStatusEvent::setCallback(IVideoPlayerCallback *callback)
{
    m_callback.store(callback);
}

bool CPlayStatusEvent::post(const EnginePlayStatus &status, bool queued)
{
    IVideoPlayerCallback *callback = m_callback.load();
    if (!callback)
        return false;
    if (!queued) {
        EnginePlayStatus copy = status;
        callback->OnPlayStatus(&copy);
        return true;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopping)
        return true;
    m_condition.wait(lock, [this] { return m_stopping || static_cast<int64_t>(m_pending.size()) < m_countLimit; });
    if (m_stopping)
        return true;
    m_pending.push_back(status);
    m_condition.notify_all();
    return true;
}

int CPlayStatusEvent::ThreadProc()
{
    for (;;) {
        EnginePlayStatus record;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_condition.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            if (m_stopping)
                return 0;
            record = m_pending.front();
            m_pending.pop_front();
            m_condition.notify_all();
        }
        if (IVideoPlayerCallback *callback = m_callback.load())
            callback->OnPlayStatus(&record);
    }
}

CPlayStatusEvent::~CPlayStatusEvent()
{
    stopWorker();
}
