#include "zmediamanager.h"

#include "zmediaitembase.h"
#include "zmediatypes.h"

ZMediaManager::ZMediaManager()
{
    autoRelease = true;
}

int ZMediaManager::typeFlags(int mediaType)
{
    switch (mediaType) {
    case MT_Video:
    case MT_Audio:
    case MT_CaptureCard:
    case MT_NetworkStream:
    case MT_Playlist:
    case MT_NDI:
        return TypeHasSound;
    default:
        return 0;
    }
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

QList<ZMediaItemBase *> ZMediaManager::itemsOfTypes(int typeMask) const
{
    QMutexLocker lock(&m_mutex);
    QList<ZMediaItemBase *> found;
    for (ZMediaItemBase *item : m_items) {
        if (item->mediaType() & typeMask)
            found.append(item);
    }
    return found;
}

void ZMediaManager::addItem(ZMediaItemBase *item)
{
    QMutexLocker lock(&m_mutex);
    if (item && !m_items.contains(item))
        m_items.append(item);
}

void ZMediaManager::removeItem(ZMediaItemBase *item)
{
    QMutexLocker lock(&m_mutex);
    m_items.removeAll(item);
}

ZMediaItemBase *ZMediaManager::currentItem() const
{
    return m_current.data();
}

void ZMediaManager::setCurrentItem(ZMediaItemBase *item)
{
    m_current = item;
}
