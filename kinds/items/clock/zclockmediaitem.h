#pragma once

#include <QDateTime>
#include <QSharedPointer>
#include <atomic>

#include "kinds/items/clock/st_clockmediastru.h"
#include "model/media/zgeneratedimagemediaitembase.h"

class ZMediaGroup;

// A clock drawn as text from its settings and served to the engine at most five times a second
// (the engine's request loop is its clock). Its pack is the clock record. Main thread, except
// the drawing on the engine's memory-image thread, which works on a copy of the settings.
class ZV_EXPORT ZClockMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    // Kind style of a clock; the first size is measured from the record's font and the text now.
    ZClockMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);

    // A default clock record; registered as the information record of 0x800.
    static QSharedPointer<st_MediaInfoStru> newRecord();
    // The clock of a saved pack (a digital clock under the pack's GUID, the record's settings
    // applied), owned by the caller. Registered for 0x800.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // A new digital clock under the GUID with the settings of a new clock, appended to the group
    // (null: none) without announcement. The caller registers it with the media manager.
    static ZClockMediaItem *create(ZMediaGroup *group, const QString &guid);

    // A copy of the clock settings. Any thread.
    st_ClockMediaStru settings() const;
    // Takes the settings (the item's own record fields stay), draws once for the size, which the
    // holders' rectangles take (refitted while the size-changed mark is set), and copies the size
    // into the record's width and height.
    void applySettings(const st_ClockMediaStru &settings);

    // The clock's text at the moment: prefix, date, lunar date, time and weekday as switched on,
    // the offsets applied; parts end in "\r\n" in multi-line mode, in a blank otherwise.
    static QString clockText(const st_ClockMediaStru &settings, const QDateTime &now);
    // 1 for a digital clock; 0 (serves nothing) otherwise.
    int clockStyle() const { return m_clockStyle; }
    // True from construction until the first drawing that keeps the picture's width.
    bool isSizeChanged() const { return m_sizeChanged.load(); }

    // The clock picture of the show clock's moment (paintPicture); null for a clock of another
    // style. Any thread.
    QImage drawPicture() const override;
    // Draws the clock into the picture; nothing here.
    virtual void paintPicture(QImage &picture) const;

    // The base keys, then the clock keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its settings applied and its name announced.
    void updateFromPack(const ZDataPack &pack) override;

protected:
    // The clock picture of the moment into the picture: the text's lines centred on the
    // background, the record's width and height set to the picture's. Any thread.
    void paintClock(QImage &picture) const;
    void setClockStyle(int style) { m_clockStyle = style; }

private:
    // The drawn size is kept in the record, as the settings dialog and the pack show it.
    mutable st_ClockMediaStru m_settings;
    int m_clockStyle = 0;
    mutable std::atomic<bool> m_sizeChanged{true};
};
