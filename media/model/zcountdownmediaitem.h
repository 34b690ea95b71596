#pragma once

#include "izorvanefile.h"

#include "st_countdownmediastru.h"
#include "zcorefilemediaitembase.h"

// A count-down (or count-up) clock media item; its placements keep the running time.
class ZV_EXPORT ZCountDownMediaItem : public ZCoreFileMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;

    st_CountDownMediaStru settings() const { return m_settings; }
    void setSettings(const st_CountDownMediaStru &settings) { m_settings = settings; }
    // Until the clock draws its own pictures the object plays the record's path.
    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path); }
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }

private:
    st_CountDownMediaStru m_settings;
};
