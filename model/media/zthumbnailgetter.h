#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVector>

#include "base/core/zinstance.h"

class QPixmap;
class ZMediaItemBase;
class ZThumbnailManager;

// The thumbnail manager's client on the main thread: items ask it for their picture, and each
// finished picture becomes the item's thumbnail and message 2604.
class ZV_EXPORT ZThumbnailGetter : public QObject, public Instance<ZThumbnailGetter>
{
    Q_OBJECT
    friend class Instance<ZThumbnailGetter>;

public:
    // Forwards a non-null item to the manager; false when there is no item or no manager.
    bool requestThumbnail(ZMediaItemBase *item);
    // The item's way in: the picture arrives through onMediaImageDone, now or later.
    void loadThumbnail(ZMediaItemBase *item, QPixmap *thumbnail);

    // Batches (nested): the main thread's items ask for their pictures when the event loop next
    // turns after the outermost batch ends, not while a library is read.
    void beginBatch();
    void endBatch();
    // Items whose request waits for the end of a batch and the next turn of the event loop.
    int deferredCount() const { return m_deferred.size(); }
    // Asks now for every item still waiting (gone items are skipped).
    void requestDeferred();
    // Forgets the items still waiting: nothing is asked for them.
    void dropDeferred() { m_deferred.clear(); }

public slots:
    // Sets the picture as the item's thumbnail (with its change signal), then posts 2604.
    void onMediaImageDone(ZMediaItemBase *item, QImage image);

private:
    ZThumbnailGetter();

    ZThumbnailManager *m_manager = nullptr;
    int m_batchDepth = 0;
    bool m_requestQueued = false;
    QVector<QPointer<ZMediaItemBase>> m_deferred;
};
