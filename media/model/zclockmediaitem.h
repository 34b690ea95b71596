#pragma once

#include "izorvanefile.h"
#include "st_clockmediastru.h"
#include "zcorefilemediaitembase.h"

// A clock drawn as text, generated from its settings. Main thread.
class ZV_EXPORT ZClockMediaItem : public ZCoreFileMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;

    const st_ClockMediaStru &settings() const { return m_settings; }
    // Takes the clock settings and asks for a new thumbnail.
    void applySettings(const st_ClockMediaStru &settings);

    // Until the kind draws its own pictures the object plays the record's path.
    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path); }
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }

private:
    st_ClockMediaStru m_settings;
};
