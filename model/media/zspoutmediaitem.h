#pragma once

#include "engine/core/izorvanefile.h"
#include "model/media/st_spoutsenderstru.h"
#include "model/media/zcoresinglecoremediaitembase.h"

class ZMediaGroup;

// A Spout sender (0x40000000): one engine object for all holders, opened on the sender path and
// kept open. Main thread.
class ZV_EXPORT ZSpoutMediaItem : public ZCoreSingleCoreMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreSingleCoreMediaItemBase::ZCoreSingleCoreMediaItemBase;

    // The item under the GUID with the sender's path and size, named after the sender (notifying),
    // added last to the group (null: no parent) without notification. The caller registers it
    // with the media manager.
    static ZSpoutMediaItem *create(const QString &guid, const st_SpoutSenderStru &sender, ZMediaGroup *group);

    // The item of a saved pack, owned by the caller; registered for its type.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // The name a new sender item takes: "Spout-1", or "Spout-" with the smallest number from 1 up
    // that no Spout item of the library bears.
    static QString defaultName();
    // Connects to the sender of the path at the item's size.
    long openCore(IZorvaneMedia *core) override;
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }
};
