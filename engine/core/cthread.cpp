#include "cthread.h"
#include "cthreadsignalstack.h"

#include <condition_variable>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

struct CThread::StartBlock
{
    CThread *owner;
    std::string name;
    std::mutex lock;
    std::condition_variable ready;
    bool launched = false;
    int32_t id = 0;
};

CThread::~CThread() = default;

int32_t CThread::currentThreadId()
{
    static thread_local int32_t tid = static_cast<int32_t>(::syscall(SYS_gettid));
    return tid;
}

void *CThread::threadEntry(void *arg)
{
    // Both threads hold the block until each is done with it
    std::shared_ptr<StartBlock> block(std::move(*static_cast<std::shared_ptr<StartBlock> *>(arg)));
    delete static_cast<std::shared_ptr<StartBlock> *>(arg);
    CThread *owner = block->owner;
    CThreadSignalStack::prepare();
    // Linux keeps 15 characters of a thread name
    pthread_setname_np(pthread_self(), block->name.substr(0, 15).c_str());
    {
        std::lock_guard<std::mutex> lk(block->lock);
        block->id = currentThreadId();
        block->launched = true;
    }
    block->ready.notify_one();
    block.reset();
    const int status = owner->ThreadProc();
    return reinterpret_cast<void *>(static_cast<intptr_t>(status));
}

bool CThread::start(const std::string &name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_recorded)
        return false;
    auto block = std::make_shared<StartBlock>();
    block->owner = this;
    block->name = name;
    auto *handOver = new std::shared_ptr<StartBlock>(block);
    pthread_t handle;
    if (pthread_create(&handle, nullptr, &CThread::threadEntry, handOver) != 0) {
        delete handOver;
        return false;
    }
    {
        std::unique_lock<std::mutex> lk(block->lock);
        block->ready.wait(lk, [&] { return block->launched; });
    }
    m_name = name;
    m_thread = handle;
    m_threadId = block->id;
    m_recorded = true;
    m_detached = false;
    return true;
}

bool CThread::wait()
{
    pthread_t handle;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_recorded || m_detached)
            return true;
        handle = m_thread;
    }
    if (pthread_equal(handle, pthread_self()))
        pthread_detach(handle);
    else
        pthread_join(handle, nullptr);
    std::lock_guard<std::mutex> guard(m_lock);
    m_recorded = false;
    m_threadId = 0;
    return true;
}

bool CThread::detach()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_recorded)
        return false;
    if (!m_detached)
        pthread_detach(m_thread);
    m_detached = true;
    return true;
}

bool CThread::isRunning() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_recorded;
}

std::string CThread::threadName() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_name;
}

int32_t CThread::threadId() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_threadId;
}
