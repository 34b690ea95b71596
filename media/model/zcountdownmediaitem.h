#pragma once

#include "st_countdownmediastru.h"
#include "zcorefilemediaitembase.h"
#include "zmemoryimageproducer.h"

// A count-down (or count-up) clock media item; its placements keep the running time.
class ZV_EXPORT ZCountDownMediaItem : public ZCoreFileMediaItemBase, public ZMemoryImageProducer
{
    Q_OBJECT

public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;

    st_CountDownMediaStru settings() const { return m_settings; }
    void setSettings(const st_CountDownMediaStru &settings) { m_settings = settings; }

private:
    st_CountDownMediaStru m_settings;
};
