#include "model/media/zthumbnailgetter.h"

#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <utility>

#include "model/media/zmediaitembase.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/media/zthumbnailmanager.h"

ZThumbnailGetter::ZThumbnailGetter() : m_manager(ZThumbnailManager::instance())
{
    autoRelease = true;
    if (m_manager)
        connect(m_manager, &ZThumbnailManager::getMeidaImageDone, this, &ZThumbnailGetter::onMediaImageDone);
}

bool ZThumbnailGetter::requestThumbnail(ZMediaItemBase *item)
{
    // Nothing is asked for without an item or a manager
    if (!item || !m_manager)
        return false;
    m_manager->requestThumbnail(item);
    return true;
}

void ZThumbnailGetter::loadThumbnail(ZMediaItemBase *item, QPixmap *thumbnail)
{
    Q_UNUSED(thumbnail)
    // A library read asks once it is over: the cache look per item is not on the open's path
    if (item && m_batchDepth > 0 && QThread::currentThread() == thread()) {
        m_deferred.append(item);
        return;
    }
    requestThumbnail(item);
}

void ZThumbnailGetter::beginBatch()
{
    // Items gone before the loop turned (a project closed at once) are dropped
    if (m_batchDepth++ == 0 && !m_deferred.isEmpty())
        m_deferred.removeAll(QPointer<ZMediaItemBase>());
}

void ZThumbnailGetter::endBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0 || m_deferred.isEmpty() || m_requestQueued)
        return;
    m_requestQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_requestQueued = false;
        // A batch begun since then asks at its own end
        if (m_batchDepth == 0)
            requestDeferred();
    });
}

void ZThumbnailGetter::requestDeferred()
{
    const QVector<QPointer<ZMediaItemBase>> waiting = std::exchange(m_deferred, {});
    for (const QPointer<ZMediaItemBase> &item : waiting) {
        if (item)
            requestThumbnail(item.data());
    }
}

void ZThumbnailGetter::onMediaImageDone(ZMediaItemBase *item, QImage image)
{
    if (!item)
        return;
    item->setThumbnail(QPixmap::fromImage(image), true);
    zmsg::post<ZMsg::ThumbnailChanged>(nullptr, item, true);
}
