#pragma once

#include <QSize>

#include "engine/core/izorvanefile.h"
#include "kinds/items/screenshot/st_screenshotmediastru.h"
#include "model/media/zcoresinglecoremediaitembase.h"

class QScreen;
class ZMediaGroup;

// A screen capture (8): one engine object for all holders, capturing a region of a screen or the
// whole screen. Main thread.
class ZV_EXPORT ZScreenShotMediaItem : public ZCoreSingleCoreMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreSingleCoreMediaItemBase::ZCoreSingleCoreMediaItemBase;

    // The item under the GUID with the settings, named after the record's name when it has one,
    // added last to the group (null: no parent) without notification. The caller registers it
    // with the media manager.
    static ZScreenShotMediaItem *create(const QString &guid, const st_ScreenShotMediaStru &settings, ZMediaGroup *group);

    // The capture settings with the item's own base fields (its name after a rename; a load resets
    // the kept record's base fields).
    st_ScreenShotMediaStru settings() const;
    // Takes the capture region, screen index and full-screen flag, then reopenCapture.
    void applyCapture(const st_ScreenShotMediaStru &settings);
    // The region's size as the item's; the item's object closed and opened again on the region;
    // every program file item holding it takes the new size, shows the whole new picture and
    // announces its change (1274 with 512). Main thread.
    void reopenCapture();
    // How often the capture was applied again.
    int recaptureCount() const { return m_recaptures; }

    // The name a new capture takes: "截屏1", or "截屏" with the smallest number from 1 up that no
    // screen capture of the library bears.
    static QString defaultName();
    // Captures the region (the whole screen when it is empty) of the screen of the settings at
    // 10 frames a second.
    long openCore(IZorvaneMedia *core) override;
    // The item of a saved pack, its capture settings taken; owned by the caller. Registered for its type.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // The base keys, then the kind's settings keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: one screen-capture setting command with its
    // record, run at once.
    void updateFromPack(const ZDataPack &pack) override;

public slots:
    // A screen took a new size: when it is the captured screen, the region follows it (a whole
    // screen stays whole, a part keeps its place and share) and the capture is opened again.
    void onScreenSizeChanged(QScreen *screen, int width, int height);

private:
    // Follows the screen detector's size changes for the item's life.
    void watchScreens();
    // The captured screen's size as last seen (invalid without one).
    QSize m_screenSize;
    st_ScreenShotMediaStru m_settings;
    int m_recaptures = 0;
};
