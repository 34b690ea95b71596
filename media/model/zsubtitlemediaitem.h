#pragma once

#include "izorvanefile.h"
#include "st_subtitlemediastru.h"
#include "zcorefilemediaitembase.h"

class ZMediaGroup;

// Scrolling text (0x10), drawn from its settings. Main thread.
class ZV_EXPORT ZSubtitleMediaItem : public ZCoreFileMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;

    // The item under the GUID with the settings, added last to the group (null: no parent)
    // without notification. The caller registers it with the media manager.
    static ZSubtitleMediaItem *create(const QString &guid, const st_SubtitleMediaStru &settings, ZMediaGroup *group);

    const st_SubtitleMediaStru &settings() const { return m_settings; }
    // Takes the scrolling-text settings.
    void applySettings(const st_SubtitleMediaStru &settings) { m_settings = settings; }
    // The item's own settings dialog ("字幕", over the active window); Ok with a text that is not
    // blank posts one SubtitleSetting. Main thread.
    void openSettings();

    // Until the kind draws its own pictures the object plays the record's path.
    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path); }
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }

private:
    st_SubtitleMediaStru m_settings;
};
