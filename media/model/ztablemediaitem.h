#pragma once

#include "izorvanefile.h"
#include "zcorefilemediaitembase.h"

class ZMediaGroup;

// A table drawn as a picture (0x80000). Main thread.
class ZV_EXPORT ZTableMediaItem : public ZCoreFileMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;

    // The item under the GUID, added last to the group (null: no parent) without notification.
    // The caller registers it with the media manager.
    static ZTableMediaItem *create(const QString &guid, ZMediaGroup *group);

    // Until the kind draws its own pictures the object plays the record's path.
    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path); }
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }
};
