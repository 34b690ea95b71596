#pragma once

#include <QCoreApplication>
#include <QString>

#include "base/core/zglobal.h"

class QWidget;
class ZMediaItemBase;
class ZSOFramesMediaItem;

// The media library's settings dialog of each kind, attached to the kinds' descriptors by
// attachKindSettingDialogs; the item widget opens the one its kind has. Each is true when the
// item was of its kind and the dialog was shown.
class ZV_EXPORT ZKindSettingDialogs
{
    Q_DECLARE_TR_FUNCTIONS(ZMediaDisplayWidget)

public:
    // Gives every kind with a settings dialog here its creator; main thread, at start-up.
    static void attachKindSettingDialogs();

    static bool showFileProperties(ZMediaItemBase *item, QWidget *parent);
    static bool editVideo(ZMediaItemBase *item, QWidget *parent);
    static bool editSubtitle(ZMediaItemBase *item, QWidget *parent);
    static bool editOfficeDocument(ZMediaItemBase *item, QWidget *parent);
    static bool editArtText(ZMediaItemBase *item, QWidget *parent);
    static bool editImageSequence(ZMediaItemBase *item, QWidget *parent);
    // What the image sequence's change of settings runs beyond taking the rate
    // (ZSOFramesMediaItem::SettingsChange), installed into the kind with the dialogs.
    static void changeImageSequence(ZSOFramesMediaItem *item, const QString &folder, int fps, int before);
    static bool editWebPage(ZMediaItemBase *item, QWidget *parent);
    // A playlist a program plays is shown read-only; any other is edited.
    static bool openPlayListDialog(ZMediaItemBase *item, QWidget *parent);
    static bool editDigitalClock(ZMediaItemBase *item, QWidget *parent);
    // form 1: a countdown, 0: a count-up
    static bool editTimer(ZMediaItemBase *item, int form, const QString &title, QWidget *parent);
    static bool editAnalogueClock(ZMediaItemBase *item, QWidget *parent);
    static bool editLottery(ZMediaItemBase *item, QWidget *parent);
    static bool editBoxBody(ZMediaItemBase *item, QWidget *parent);
    static bool editScreenCapture(ZMediaItemBase *item, QWidget *parent);
    static bool editCaptureDevice(ZMediaItemBase *item, QWidget *parent);
    static bool editWeather(ZMediaItemBase *item, QWidget *parent);
    static bool editTable(ZMediaItemBase *item, QWidget *parent);
};
