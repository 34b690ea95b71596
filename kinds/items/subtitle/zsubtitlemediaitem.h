#pragma once

#include <QMutex>
#include <atomic>
#include <map>

#include "model/media/st_subtitlemediastru.h"
#include "model/media/zgeneratedimagemediaitembase.h"

class ZMediaGroup;
class ZRenderEffectObj;
class ZRenderRectBase;
class ZTextImageMaker;

// Scrolling text (0x10): its text drawn once per settings change by the text picture maker and
// handed to the engine laid in strips of at most 8192 pixels; the engine's "ScrollText" render
// effect on every rectangle showing it places and scrolls it. Its pack is the subtitle record.
// Main thread, except the frames on the engine's thread.
class ZV_EXPORT ZSubtitleMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    // Longest side of a picture handed to the engine
    static constexpr int StripLength = 8192;
    // The render effect type of the scrolling
    static constexpr int ScrollEffectType = 32;

    ZSubtitleMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);
    ~ZSubtitleMediaItem() override;

    // The item under the GUID with the settings (named after its text, 25 characters and "...",
    // when they name none), added last to the group (null: no parent) without notification. The
    // caller registers it with the media manager.
    static ZSubtitleMediaItem *create(const QString &guid, const st_SubtitleMediaStru &settings, ZMediaGroup *group);
    // The item of a saved pack; owned by the caller. Registered for 0x10.
    static ZMediaItemBase *fromPack(ZDataPack pack);

    // A copy of the settings. Any thread.
    st_SubtitleMediaStru settings() const;
    // Takes the settings (areas held to 16384 per side; without an area of its own, display mode
    // 0, the text's), draws the text picture again, names the item after the text (24
    // characters and "...", announced by the setting command), sizes the item to its area and
    // every program rectangle showing it to at least the (folded) area, fills their scroll
    // effects, and has the next frame push the new picture. Main thread.
    void applySettings(const st_SubtitleMediaStru &settings);
    // The text with its white space simplified, cut to the length with "..." when longer.
    static QString nameOfText(const QString &text, int length);
    // The whole text picture (not laid in strips). Any thread.
    QImage drawPicture() const override;
    // Adds and enables the scroll effect, which places and scrolls the text.
    void prepareProgramRect(ZRenderRectBase *rect) const override;
    // The size of the text picture.
    QSize textSize() const;
    // The text picture maker (the settings dialog copies it for its preview).
    ZTextImageMaker *textImageMaker() const { return m_maker; }
    // Whether the text moves ("scrollDirection" not 0).
    bool isScrolling() const;
    // The item's own settings dialog ("字幕", over the active window); Ok with a text that is not
    // blank posts one SubtitleSetting. Main thread.
    void editSettings();

    // A new "ScrollText" effect (type 32) for one render rectangle, filled from the settings;
    // owned by the caller. Main thread.
    ZRenderEffectObj *makeScrollEffect() const;
    // Fills a "ScrollText" effect: its target size (scrollTarget) and its ten parameters;
    // nothing for another effect. Main thread.
    void updateScrollEffect(ZRenderEffectObj *effect) const;
    // The area a subtitle fills: the text picture's size, or ("areaWidth", "areaHeight") in
    // display mode 1.
    static QSize areaSize(const st_SubtitleMediaStru &settings, const QSize &text);
    // The effect's target size: the area, folded into rows of "foldSize" when "fold" is set.
    static QSize scrollTarget(const st_SubtitleMediaStru &settings, const QSize &text);
    // The scroll effect's alignment number of a Qt alignment flag: left/top 1, centre 2,
    // right/bottom 3, any other 0.
    static int alignmentNumber(int flag, bool vertical);
    // A colour as one 0xAARRGGBB value.
    static quint32 colourValue(const QColor &colour);

    // The memory image at the text picture's size laid in strips of StripLength.
    long openCore(IZorvaneMedia *core) override;
    // The strip picture for an engine object that has not had the current one yet; nothing
    // (the engine keeps its frame) otherwise. Engine thread.
    const QImage &currentImage(IZorvaneFile *file, bool wantsPixels = true) override;

    // The base keys, then the subtitle keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its settings applied, a new name announced.
    void updateFromPack(const ZDataPack &pack) override;

private:
    // The settings taken and the text picture drawn again, without naming the item.
    void takeSettings(const st_SubtitleMediaStru &settings);
    // The item's size and its holders' rectangles, effects and names after a change.
    void applyToHolders();

    st_SubtitleMediaStru m_settings;
    ZTextImageMaker *m_maker = nullptr;
    // Raised by every new picture; each engine object is served each version once
    std::atomic<int> m_version{1};
    QMutex m_servedLock;
    // Per engine object: the version served and its picture (kept until its next request)
    std::map<IZorvaneFile *, std::pair<int, QImage>> m_served;
};
