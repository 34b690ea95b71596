#pragma once

#include <QDateTime>
#include <QStringList>
#include <map>

#include "kinds/items/countdown/st_countdownmediastru.h"
#include "kinds/items/countdown/zprogramcountdownitem.h"
#include "model/media/zgeneratedimagemediaitembase.h"

// A count-down (0x40000) or count-up (0x400000) clock: its running time drawn as text. The time
// runs on the program item that holds it; without one the clock shows its start. Its pack is
// the count-down record. Main thread, except the drawing on the engine's thread.
class ZV_EXPORT ZCountDownMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    ZCountDownMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);
    // A clock whose record arrives filled; it counts down for the count-down type.
    explicit ZCountDownMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent = nullptr);

    // The clock of a saved pack (counting down when "_bCountDown" is set), the record applied;
    // owned by the caller. Registered for 0x40000 and 0x400000.
    static ZMediaItemBase *fromPack(ZDataPack pack);

    // A copy of the settings. Any thread.
    st_CountDownMediaStru settings() const;
    // Takes the settings (the item's own record fields stay) and the drawn size, which the
    // holders follow.
    void setSettings(const st_CountDownMediaStru &settings);
    // What the settings dialog's Ok does on every host: the settings, then the name when it is not
    // blank (trimmed) and differs, announced; a blank name keeps the item's.
    void applySettings(const st_CountDownMediaStru &settings, const QString &name);

    // The seconds shown for the settings: a relative count runs on the timing given (remaining
    // or elapsed seconds, running towards or from the reference moment); an absolute one counts
    // to the target or from the begin moment.
    static qint64 countSeconds(const st_CountDownMediaStru &settings, const QDateTime &now, const QDateTime &reference,
                               qint64 storedSeconds, bool running);
    // The text of the seconds: prefix, then days, hours, minutes and seconds as shown, each with
    // its display style's label; a hidden unit's share stays in the smaller ones; a finished
    // count (below zero, stopping at the end) shows the style's zero texts.
    static QString countText(const st_CountDownMediaStru &settings, qint64 seconds);
    // The labels of days, hours, minutes and seconds of the display style ("_modeIndex" 0 the
    // unit words, 1 colons, 2 the record's own).
    static QStringList unitLabels(const st_CountDownMediaStru &settings);
    // What days, hours, minutes and seconds show at zero in the display style.
    static QStringList zeroTexts(const st_CountDownMediaStru &settings);
    // Each holder gets an engine object of its own, so each placed clock runs its own time; a
    // placed clock starts again from the length (count-down) or zero (count-up).
    IZorvaneMedia *createCoreFor(ZCoreMediaUser *holder, int previewMode) override;
    // The object's last frame goes with it.
    bool deleteCoreMedia(IZorvaneMedia *core) override;
    // Frames go only to a program count-down item: the first holder must be one. Engine thread.
    bool needsDrawing() override;
    // The frame of one engine object: the time of that object's first program holder, after the
    // frame pause; nothing when no program holds it. Engine thread.
    const QImage &currentImage(IZorvaneFile *file, bool wantsPixels = true) override;
    // The picture of the time shown now (the first program holder's).
    QImage drawPicture() const override;

    // The base keys, then the count-down keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its settings applied.
    void updateFromPack(const ZDataPack &pack) override;

private:
    // Frame pause, kind style and counting direction of the type.
    void setUpKind();
    // The picture for a program holder's timing; none: the clock's start.
    QImage drawFor(const ZProgramCountDownItem::Timing *timing) const;

    st_CountDownMediaStru m_settings;
    // The last frame served to each engine object, each written only by its object's thread.
    QMutex m_servedLock;
    std::map<IZorvaneFile *, QImage> m_served;
};
