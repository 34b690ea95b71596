#include "model/rects/zidentitymanager.h"

ZIdentityManager::ZIdentityManager()
{
    autoRelease = true;
    for (int kind = 0; kind <= 6; ++kind)
        m_last.insert(kind, 0);
}

int ZIdentityManager::nextId(int kind)
{
    QMutexLocker locker(&m_mutex);
    return ++m_last[kind];
}
