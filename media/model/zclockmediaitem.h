#pragma once

#include <QDateTime>

#include "st_clockmediastru.h"
#include "zgeneratedimagemediaitembase.h"

// A clock drawn as text from its settings and served to the engine five times a second. Its
// pack is the clock record. Main thread, except the drawing on the engine's thread.
class ZV_EXPORT ZClockMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    ZClockMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);

    // The clock of a saved pack (a digital clock under the pack's GUID, the record's settings
    // applied), owned by the caller. Registered for 0x800.
    static ZMediaItemBase *fromPack(ZDataPack pack);

    // A copy of the clock settings. Any thread.
    st_ClockMediaStru settings() const;
    // Takes the settings (the item's own record fields stay), draws once for the size, which
    // the holders follow, and asks for a new thumbnail.
    void applySettings(const st_ClockMediaStru &settings);

    // The clock's text at the moment: prefix, date, lunar date, time and weekday as switched on,
    // the offsets applied; parts end in "\r\n" in multi-line mode, in a blank otherwise.
    static QString clockText(const st_ClockMediaStru &settings, const QDateTime &now);
    // The clock picture of the moment now.
    QImage drawPicture() const override;

    // The base keys, then the clock keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its settings applied and its name announced.
    void updateFromPack(const ZDataPack &pack) override;

private:
    st_ClockMediaStru m_settings;
};
