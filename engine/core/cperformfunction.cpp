#include "cperformfunction.h"

#include "cengineclock.h"
#include "ctextconv.h"

CPerformFunction::~CPerformFunction()
{
    closeQueue();
}

void CPerformFunction::closeQueue()
{
    std::deque<std::shared_ptr<Record>> dropped;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_destroyed = true;
        dropped.swap(m_queue);
    }
    for (auto &record : dropped) {
        record->call = nullptr;
        finish(*record, false);
    }
}

bool CPerformFunction::preFilter(const std::u16string &)
{
    return false;
}

void CPerformFunction::finish(Record &record, bool ran)
{
    std::lock_guard<std::mutex> guard(record.waiterLock);
    record.ran = ran;
    record.done = true;
    record.waiterCondition.notify_all();
}

void CPerformFunction::Perform(std::function<void()> call, const char *name, int64_t dueTime, bool wait)
{
    auto record = std::make_shared<Record>();
    record->wait = wait;
    record->dueTime = dueTime;
    record->name = CTextConv::toUtf16(name ? name : "");
    record->call = std::move(call);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_destroyed) {
            // Nothing will run it any more
            return;
        }
        m_queue.push_back(record);
    }
    if (!wait)
        return;
    std::unique_lock<std::mutex> lock(record->waiterLock);
    record->waiterCondition.wait(lock, [&] { return record->done; });
}

bool CPerformFunction::runsRecord(const std::shared_ptr<Record> &record) const
{
    if (record->dueTime != 0) {
        const int64_t now = CEngineClock::GetRenderClock();
        // Due later, but within 2000 ms: hold it
        if (now < record->dueTime && record->dueTime - now < 2000)
            return false;
    }
    return true;
}

void CPerformFunction::PerformPending()
{
    for (;;) {
        std::shared_ptr<Record> record;
        std::u16string name;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_queue.empty())
                return;
            if (!runsRecord(m_queue.front()))
                return;
            name = m_queue.front()->name;
        }
        // preFilter may look at the object's own state; it runs without the queue lock
        if (preFilter(name))
            return;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_queue.empty())
                return;
            record = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (record->call)
            record->call();
        record->call = nullptr;
        finish(*record, true);
    }
}

HRESULT CPerformFunction::callOn(std::function<HRESULT()> call, const char *name)
{
    auto result = std::make_shared<HRESULT>(E_FAIL);
    Perform([call = std::move(call), result] { *result = call(); }, name, 0, true);
    return *result;
}

void CPerformFunction::reopenQueue()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_destroyed = false;
}

size_t CPerformFunction::queuedCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_queue.size();
}
