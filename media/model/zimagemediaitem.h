#pragma once

#include <QSize>
#include <atomic>

#include "zfilemediaitem.h"

class ZMediaGroup;

// A picture file. When optimised it plays a scaled copy of itself from the file cache (the
// copy of its optimisation size); the item keeps the switch and the size, never the copy's path.
// Main thread, except initMedia on the manager's pool.
class ZV_EXPORT ZImageMediaItem : public ZFileMediaItem
{
    Q_OBJECT

public:
    static constexpr int DefaultOptWidth = 3840;
    static constexpr int DefaultOptHeight = 2160;

    ZImageMediaItem(const QString &guid, const QString &path, QObject *parent = nullptr);
    explicit ZImageMediaItem(const st_MediaInfoStru &record, QObject *parent = nullptr);

    // The add-file form: a size below 0 is read from the file; appended to the group (no message).
    static ZImageMediaItem *create(ZMediaGroup *group, const QString &guid, const QString &path, qint64 size);
    // The media-item creator of pictures: the record and "bPictureOpt", "optWidth", "optHeight".
    static ZMediaItemBase *fromPack(ZDataPack pack);

    // The picture's own file, whatever plays.
    QString sourcePath() const { return info().path; }
    bool isPictureOpt() const { return m_pictureOpt.load(); }
    QSize optSize() const { return m_optSize; }
    void setOptSize(int width, int height) { m_optSize = QSize(width, height); }
    // The switch: stores it, reads the size of the file now in use, posts 1626 (queued) and emits
    // pitureOptChangeSignal.
    void setPictureOpt(bool on);
    // The flag alone, without reading sizes or telling anyone.
    void storePictureOpt(bool on) { m_pictureOpt = on; }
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
    void writePack(ZDataPack &pack) override;
    void updateFromPack(const ZDataPack &pack) override;

private:
    void readPictureSize(const QString &path);

    std::atomic<bool> m_pictureOpt{false};
    QSize m_optSize{DefaultOptWidth, DefaultOptHeight};
};
