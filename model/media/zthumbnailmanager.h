#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QVector>
#include <atomic>
#include <memory>

#include "base/core/zinstance.h"

class ZCoreFileMediaItemBase;
class ZMediaItemBase;
class ZThreadPool;

// Makes the small pictures of media items: a cached "thumbnail.jpg" in the file cache, the
// item's own picture, a fixed icon, a scaled read of a picture file or an engine snapshot of a
// video. Slow sources run on a pool of at most 10 workers; results come back on the main thread
// as getMeidaImageDone, for items that still exist. Lives on the main thread.
class ZV_EXPORT ZThumbnailManager : public QObject, public Instance<ZThumbnailManager>
{
    Q_OBJECT
    friend class Instance<ZThumbnailManager>;

public:
    static constexpr int ThumbnailWidth = 320;
    static constexpr int ThumbnailHeight = 180;
    static constexpr int MaxWorkers = 10;
    static constexpr qint64 SnapshotTimeMs = 2000;
    static constexpr int OverviewWidth = 900;
    static constexpr int OverviewHeight = 520;

    // Drops the queued jobs, ends the running ones (their ffmpeg programs killed) and waits for them.
    ~ZThumbnailManager() override;

    // A cached or fixed picture is announced at once, on this thread; otherwise a job is queued
    // for videos, pictures and image sequences (their first frame). Null items are ignored. Main
    // thread.
    void requestThumbnail(ZMediaItemBase *item);
    // The pictures that need no job; true when the image holds the answer (also when empty).
    // sourceFound, when given: whether a video's or a picture's file exists, as the cache found.
    bool cachedThumbnail(ZMediaItemBase *item, QImage &image, bool *sourceFound = nullptr);
    // The file holding the item's picture: the cached thumbnail of a video, a picture or an image
    // sequence's first frame, else the type's picture under the installation's "/thumbnail/" folder.
    QString thumbnailPathOf(ZCoreFileMediaItemBase *item);
    // Loads the cached thumbnail of the source; false when there is none. sourceFound, when given:
    // whether the source exists. Any thread.
    static bool loadCachedThumbnail(const QString &sourcePath, QImage &image, bool *sourceFound = nullptr);
    // The collage of up to nine pictures on 900 x 520; an empty list gives an empty image.
    static QImage makeOverviewImage(const QVector<QImage> &pictures, int gap);

    // Jobs waiting for a worker, and workers running.
    int queuedJobs() const;
    int runningJobs() const;
    // Drops the queue and ends the running jobs at once (their ffmpeg programs killed); none of
    // them delivers. A close calls it first: on a small machine the jobs would take its cores.
    void cancelJobs();

signals:
    void getMeidaImageDone(ZMediaItemBase *item, QImage image);

protected:
    // 1159 (project closed): drops the queued jobs and ends the running ones.
    void customEvent(QEvent *event) override;

private:
    ZThumbnailManager();
    void queuePictureJob(const QString &guid, const QString &path);
    // An image sequence's first frame, scaled to the thumbnail size exactly.
    void queueFrameJob(const QString &guid, const QString &path);
    void queueVideoJob(const QString &guid, const QString &path, int timeoutMs);
    static bool loadIcon(int mediaType, QImage &image);

    ZThreadPool *m_pool = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};
