#pragma once

#include "izorvanefile.h"
#include "zcorefilemediaitembase.h"

class ZMediaGroup;

// Art text drawn as a picture (0x8000000). Main thread.
class ZV_EXPORT ZColofulWordMediaItem : public ZCoreFileMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;

    // The item under the GUID, added last to the group (null: no parent) without notification.
    // The caller registers it with the media manager.
    static ZColofulWordMediaItem *create(const QString &guid, ZMediaGroup *group);

    // Until the kind draws its own pictures the object plays the record's path.
    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path); }
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }
};
