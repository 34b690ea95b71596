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
