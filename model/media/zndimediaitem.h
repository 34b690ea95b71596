#pragma once

#include "engine/core/izorvanefile.h"
#include "model/media/zcoresinglecoremediaitembase.h"

class ZMediaGroup;

// An NDI source (0x800000): one engine object for all holders, opened on the source text and kept
// open. Main thread.
class ZV_EXPORT ZNdiMediaItem : public ZCoreSingleCoreMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreSingleCoreMediaItemBase::ZCoreSingleCoreMediaItemBase;

    // The item under the GUID for the source text (its path), added last to the group (null: no
    // parent) without notification. The caller registers it with the media manager.
    static ZNdiMediaItem *create(const QString &guid, const QString &source, ZMediaGroup *group);

    // The item of a saved pack, owned by the caller; registered for its type.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), path()); }
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }
};
