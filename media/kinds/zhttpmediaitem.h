#pragma once

#include "izorvanefile.h"
#include "zcoresinglecoremediaitembase.h"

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
};
