#pragma once

#include <QMutex>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>

#include "base/core/zinstance.h"

class ZImageMediaItem;

// Makes scaled-down JPEG copies of pictures larger than a target size (3840 x 2160 unless
// changed) in the file cache, on a pool of four workers, and switches the picture items over
// to them on the main thread.
class ZV_EXPORT ZPictureOptimize : public QObject, public Instance<ZPictureOptimize>
{
    Q_OBJECT
    friend class Instance<ZPictureOptimize>;

public:
    static constexpr int MaxWorkers = 4;
    static constexpr int StopWaitMs = 2000;

    // Drops the jobs that have not started and waits for the running ones.
    ~ZPictureOptimize() override;

    // The target of a zero size; main thread, before jobs start.
    void setDefaultSize(int width, int height);
    QSize defaultSize() const;
    // True when the file exists, its suffix is not "gif" (any case), its header shows no alpha
    // and it is wider and higher than the target (0: the default). Reads the header only.
    bool needsOptimization(const QString &path, int width, int height) const;
    // Encodes the copy: (copy path, width, height), empty when none is needed or the save
    // failed. Pool thread; the resource id is not used.
    QStringList optimizeImage(const QString &path, const QString &resourceId, int width, int height) const;
    // Switches the item on at once when its copy exists, else queues a job. Main thread.
    void optimizeOneImage(ZImageMediaItem *item, int width, int height);
    // Every picture outside the temporary library and the key-picture group whose file is there.
    void optimizeAllImage(int width, int height);
    // Off for the item, when its own file exists.
    void cancelOptimize(ZImageMediaItem *item);
    // Off for every optimised picture whose own file exists.
    void cancelImageOptimize();
    int activeJobs() const { return m_pool.activeThreadCount(); }

public slots:
    // Applies a job's (copy path, width, height, GUID) to the item still registered under it.
    void onOptimizeDealFinish(QStringList result);

private:
    ZPictureOptimize();

    mutable QMutex m_sizeMutex;
    QSize m_defaultSize{3840, 2160};
    QThreadPool m_pool;
};
