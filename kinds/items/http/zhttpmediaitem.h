#pragma once

#include "engine/core/izorvanefile.h"
#include "model/media/zcoresinglecoremediaitembase.h"

class QWidget;
class ZMediaGroup;

// A network stream (0x80): one engine object for all holders, opened on the stream address
// (its path), which the engine plays live. Main thread.
class ZV_EXPORT ZHttpMediaItem : public ZCoreSingleCoreMediaItemBase
{
    Q_OBJECT

public:
    // Kind style; named after the address's last part, 960 x 540 until the engine opens it.
    ZHttpMediaItem(int mediaType, const QString &guid, const QString &address, QObject *parent = nullptr);

    // The item under the GUID for the address, added last to the group (null: no parent)
    // without notification. The caller registers it with the media manager.
    static ZHttpMediaItem *create(const QString &guid, const QString &address, ZMediaGroup *group);

    // Whether the first eight characters of the address hold "HTTP://", "HTTPS://", "RTSP://" or
    // "RTMP://" in any letter case.
    static bool isStreamAddress(const QString &address);
    // The same test; a refused address is told with a warning over the parent. GUI thread.
    static bool checkAddress(const QString &address, QWidget *parent = nullptr);

    // The item of a saved pack (its GUID, address and name), owned by the caller; registered for
    // its type.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), path()); }
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }
    // A split part of a stream in a device group (the library's top group of type 128): the
    // output window of its region's first corner, counted in tiles of the item's size across
    // 1920 x 1080; (-1, -1) otherwise and for an item without a size.
    void deviceWindowOffset(int &column, int &row) const override;
};
