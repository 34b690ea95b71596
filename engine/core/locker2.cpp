#include "locker2.h"

void Locker2::Lock()
{
    m_mutex.lock();
}

void Locker2::Unlock()
{
    m_mutex.unlock();
}
