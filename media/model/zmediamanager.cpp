#include "zmediamanager.h"

#include "zmediaitembase.h"

ZMediaManager::ZMediaManager()
{
    autoRelease = true;
}

QSharedPointer<ZMediaItemBase> ZMediaManager::itemOfCore(const void *engineObject) const
{
    QMutexLocker lock(&m_mutex);
    return m_itemsByCore.value(engineObject);
}

void ZMediaManager::setItemOfCore(const void *engineObject, const QSharedPointer<ZMediaItemBase> &item)
{
    QMutexLocker lock(&m_mutex);
    if (item)
        m_itemsByCore.insert(engineObject, item);
    else
        m_itemsByCore.remove(engineObject);
}
