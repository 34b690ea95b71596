#pragma once

#include <QSharedPointer>
#include <QSize>
#include <memory>

#include "model/media/st_imagemediastru.h"
#include "model/media/zfilemediaitem.h"

class ZMediaGroup;

// A picture file. When optimised it plays a scaled copy of itself from the file cache (the
// copy of its optimisation size); its record (st_ImageMediaStru, the base's information record)
// keeps the switch and the size, never the copy's path. Main thread, except initMedia on the
// manager's pool.
class ZV_EXPORT ZImageMediaItem : public ZFileMediaItem
{
    Q_OBJECT

public:
    static constexpr int DefaultOptWidth = st_ImageMediaStru::DefaultOptWidth;
    static constexpr int DefaultOptHeight = st_ImageMediaStru::DefaultOptHeight;

    ZImageMediaItem(const QString &guid, const QString &path, QObject *parent = nullptr);
    explicit ZImageMediaItem(const st_MediaInfoStru &record, QObject *parent = nullptr);

    // The add-file form: a size below 0 is read from the file; appended to the group (no message).
    static ZImageMediaItem *create(ZMediaGroup *group, const QString &guid, const QString &path, qint64 size);
    // The media-item creator of pictures: an st_ImageMediaStru read from the pack.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // The record creator of pictures: a new default st_ImageMediaStru.
    static QSharedPointer<st_MediaInfoStru> newRecord();
    // The item's record (shared with the base).
    const st_ImageMediaStru &imageInfo() const { return *m_record; }

    // The picture's own file, whatever plays.
    QString sourcePath() const { return info().path; }
    // The switch is read on the manager's pool too: loads and stores are atomic
    bool isPictureOpt() const { return __atomic_load_n(&m_record->bPictureOpt, __ATOMIC_ACQUIRE); }
    QSize optSize() const { return QSize(m_record->optWidth, m_record->optHeight); }
    void setOptSize(int width, int height);
    // The switch: stores it, reads the size of the file now in use, posts 1626 (queued) and emits
    // pitureOptChangeSignal.
    void setPictureOpt(bool on);
    // The flag alone, without reading sizes or telling anyone.
    void storePictureOpt(bool on) { __atomic_store_n(&m_record->bPictureOpt, on, __ATOMIC_RELEASE); }
    // Stores the size and hands the picture to the optimiser (at once when the copy exists).
    void optimize(int width, int height);
    // The cache path of the copy for the optimisation size; the file may not exist.
    QString optimizedPath() const;
    // The copy while optimised and the copy exists, else the picture's own file.
    QString pathInUse() const;

    // Probes the file in use; an optimised picture keeps its size. Both files missing: source
    // state 6 and state 4. Pool thread.
    bool initMedia() override;
    long openCore(IZorvaneMedia *core) override;
    void updateFromPack(const ZDataPack &pack) override;

private:
    void readPictureSize(const QString &path);

    void bindRecord();

    std::shared_ptr<st_ImageMediaStru> m_record;
};
