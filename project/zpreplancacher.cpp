#include "zpreplancacher.h"

#include "st_preplanmediastru.h"
#include "zmediaitembase.h"
#include "zmediamanager.h"
#include "zpreplanmediaitem.h"

ZPrePlanCacher::ZPrePlanCacher()
{
    autoRelease = true;
}

bool ZPrePlanCacher::isTooLargeToCache(const ZPrePlanMediaItem *preplan)
{
    if (!preplan)
        return false;
    const QList<ZDataPack> files = preplan->storedFilePacks();
    const QList<ZMediaItemBase *> items = ZMediaManager::instance()->itemsOfTypes(-1);
    for (const ZDataPack &file : qAsConst(files)) {
        const QString name = file.value(QStringLiteral("name")).toString();
        for (ZMediaItemBase *item : items) {
            if (item->name() != name)
                continue;
            if (qint64(item->info().width) * qint64(item->info().height) > MaxCachedPixels)
                return true;
            break;
        }
    }
    return false;
}

ZPrePlanMediaItem *ZPrePlanCacher::current() const
{
    QMutexLocker lock(&m_currentLock);
    return m_current.data();
}

void ZPrePlanCacher::setCurrent(ZPrePlanMediaItem *preplan)
{
    QMutexLocker lock(&m_currentLock);
    m_current = preplan;
}

void ZPrePlanCacher::cache(ZPrePlanMediaItem *preplan, bool passOn)
{
    Q_UNUSED(passOn)
    if (!preplan)
        return;
    QMutexLocker lock(&m_cacheLock);
    if (!m_cache.contains(preplan))
        m_cache.append(preplan);
}

bool ZPrePlanCacher::isCached(const ZPrePlanMediaItem *preplan) const
{
    QMutexLocker lock(&m_cacheLock);
    for (const QPointer<ZPrePlanMediaItem> &cached : m_cache) {
        if (cached && cached.data() == preplan)
            return true;
    }
    return false;
}

QList<ZPrePlanMediaItem *> ZPrePlanCacher::cachedPreplans() const
{
    QMutexLocker lock(&m_cacheLock);
    QList<ZPrePlanMediaItem *> list;
    for (const QPointer<ZPrePlanMediaItem> &cached : m_cache) {
        if (cached)
            list.append(cached.data());
    }
    return list;
}

void ZPrePlanCacher::removeCache(ZPrePlanMediaItem *preplan)
{
    QMutexLocker lock(&m_cacheLock);
    m_cache.removeAll(preplan);
}

void ZPrePlanCacher::clearCache()
{
    QMutexLocker lock(&m_cacheLock);
    m_cache.clear();
}
