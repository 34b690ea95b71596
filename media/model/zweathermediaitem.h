#pragma once

#include "st_weathermediastru.h"
#include "zgeneratedimagemediaitembase.h"

class ZMediaGroup;

// A weather panel (0x100000), generated from its settings. Main thread.
class ZV_EXPORT ZWeatherMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    using ZGeneratedImageMediaItemBase::ZGeneratedImageMediaItemBase;

    // The item under the GUID, added last to the group (null: no parent) without notification.
    // The caller registers it with the media manager.
    static ZWeatherMediaItem *create(const QString &guid, ZMediaGroup *group);

    const st_WeatherMediaStru &settings() const { return m_settings; }
    // Takes the settings, their duration and their size; the holders follow.
    void applySettings(const st_WeatherMediaStru &settings);

    // The engine object is a memory image of the item's size; no weather panel is drawn yet, so the
    // engine is served no picture. Any thread.
    QImage drawPicture() const override { return QImage(); }
    // The item of a saved pack, its settings applied; owned by the caller. Registered for its type.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // The base keys, then the kind's settings keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its settings applied and its name announced.
    void updateFromPack(const ZDataPack &pack) override;

private:
    st_WeatherMediaStru m_settings;
};
