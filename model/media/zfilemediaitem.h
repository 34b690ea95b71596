#pragma once

#include "model/media/zcorefilemediaitembase.h"

class ZMediaGroup;

// A video, audio or picture file, probed on the media manager's pool; one engine object per
// holder.
class ZV_EXPORT ZFileMediaItem : public ZCoreFileMediaItemBase
{
    Q_OBJECT

public:
    // A new file: named after the file, its size read, initialisation state 2.
    ZFileMediaItem(int mediaType, const QString &guid, const QString &path, QObject *parent = nullptr);
    // From a stored record (type, resource id, path and the probed values); state stays 3.
    explicit ZFileMediaItem(const st_MediaInfoStru &record, QObject *parent = nullptr);

    // The add-file form: a size below 0 is read from the file; added to the group (no message).
    static ZFileMediaItem *createForFile(ZMediaGroup *group, const QString &guid, int mediaType, const QString &path,
                                         qint64 size);
    // The media-item creator of video and audio: the record read from the pack.
    static ZMediaItemBase *fromPack(ZDataPack pack);

    virtual const QString &filePath() const { return info().path; }
    virtual void videoSize(int &width, int &height) const;

    // Probes the file: missing gives source state 6 (state kept); else duration, video size,
    // aspect and channels, then state 3. Pool thread.
    bool initMedia() override;
    // 1 for no file object; else the open result.
    long openCore(IZorvaneMedia *core) override;
    // Takes interlace mode and HDR (video), name and path from the pack.
    void updateFromPack(const ZDataPack &pack) override;
    // Stored, then passed to every single-file placement holding an object of the item.
    void setInterlacedMode(int mode);
    void setHdrToSdr(bool on);

private:
    void applyKindLook();
};
