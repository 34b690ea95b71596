#include "threadbase.h"

#include "engine/core/cthreadsignalstack.h"

#include "ithreadrunnable.h"

ThreadBase::ThreadBase(IThreadRunnable *runnable) : m_runnable(runnable) {}

ThreadBase::~ThreadBase()
{
    join();
}

bool ThreadBase::start()
{
    if (m_thread.joinable())
        return false;
    m_thread = std::thread([this] { threadBody(); });
    return true;
}

void ThreadBase::join()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void ThreadBase::threadBody()
{
    CThreadSignalStack::prepare();
    if (m_runnable)
        m_runnable->run();
}
