#pragma once

#include "st_subtitlemediastru.h"
#include "zgeneratedimagemediaitembase.h"

class ZMediaGroup;

// Scrolling text (0x10): its text drawn as a picture from its settings. Its pack is the
// subtitle record. Main thread, except the drawing on the engine's thread.
class ZV_EXPORT ZSubtitleMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    ZSubtitleMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);

    // The item under the GUID with the settings, added last to the group (null: no parent)
    // without notification. The caller registers it with the media manager.
    static ZSubtitleMediaItem *create(const QString &guid, const st_SubtitleMediaStru &settings, ZMediaGroup *group);
    // The item of a saved pack, its record applied; owned by the caller. Registered for 0x10.
    static ZMediaItemBase *fromPack(ZDataPack pack);

    // A copy of the settings. Any thread.
    st_SubtitleMediaStru settings() const;
    // Takes the scrolling-text settings (the item's own record fields stay, areas held to 16384
    // per side) and the drawn size; the item is named after the text (not announced: the setting
    // command announces the change).
    void applySettings(const st_SubtitleMediaStru &settings);
    // The text with its white space simplified, cut to the length with "..." when longer.
    static QString nameOfText(const QString &text, int length);
    // The text picture of the settings, drawn by the text picture maker (font, colours, alignment).
    QImage drawPicture() const override;
    // The item's own settings dialog ("字幕", over the active window); Ok with a text that is not
    // blank posts one SubtitleSetting. Main thread.
    void openSettings();

    // The base keys, then the subtitle keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its settings applied, a new name announced.
    void updateFromPack(const ZDataPack &pack) override;

private:
    // The settings taken without naming the item.
    void takeSettings(const st_SubtitleMediaStru &settings);

    st_SubtitleMediaStru m_settings;
};
