#pragma once

#include "model/media/zmediaitembase.h"

class IZorvaneFile;

// Items that play through engine file objects: one new object per holder request.
class ZV_EXPORT ZCoreFileMediaItemBase : public ZMediaItemBase
{
    Q_OBJECT

public:
    using ZMediaItemBase::ZMediaItemBase;
    // Objects still held are closed here, while this class's deleteCoreMedia still runs.
    ~ZCoreFileMediaItemBase() override;

    // A new engine file object: the record's interlace mode, paused at once, the thumbnail as its
    // preview picture, preview mode set, opened. Null when the
    // engine gives none (init state 3 for a capture card, 4 otherwise). An open failure sets
    // excp "内核打开失败" and queues 1616 (state 3) to the item; the object is returned.
    IZorvaneMedia *createCoreMedia(int previewMode) override;
    // Close, remove from the engine, release; false for a null object or no file object.
    bool deleteCoreMedia(IZorvaneMedia *core) override;

protected:
    // Gives a file object the item's thumbnail file as its preview picture (nothing for others).
    void setPreviewPicture(IZorvaneMedia *core);
    // Chooses the path on the file object and opens it, waiting while a close before it still
    // runs; the engine's result (negative on failure).
    static long openFileObject(IZorvaneFile *file, const QString &path);
    // Opens the source already chosen on the file object, waiting while a close before it still
    // runs; the engine's result (negative on failure).
    static long openChosenSource(IZorvaneFile *file);
};
