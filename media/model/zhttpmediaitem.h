#pragma once

#include "izorvanefile.h"
#include "zcoresinglecoremediaitembase.h"

class ZMediaGroup;

// A network stream (0x80): one engine object for all holders, opened on the source text. Main thread.
class ZV_EXPORT ZHttpMediaItem : public ZCoreSingleCoreMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreSingleCoreMediaItemBase::ZCoreSingleCoreMediaItemBase;

    // The item under the GUID for the source text (its path), added last to the group (null: no
    // parent) without notification. The caller registers it with the media manager.
    static ZHttpMediaItem *create(const QString &guid, const QString &source, ZMediaGroup *group);

    // The item of a saved pack, owned by the caller; registered for its type.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), path()); }
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }
};
