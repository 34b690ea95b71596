#include <QPointer>
#include <limits>
#include <tuple>

#include "actions/media/cmdaddndi.h"
#include "kinds/items/playlist/cmdaddplaylist.h"
#include "kinds/items/soframes/cmdaddsoframes.h"
#include "kinds/items/screenshot/cmdaddscreenshots.h"
#include "actions/media/cmdaddspout.h"
#include "kinds/items/subtitle/cmdaddsubtitle.h"
#include "kinds/items/screenshot/cmdscreenshotssetting.h"
#include "surfaces/dialogs/settings/streamcastdlg.h"
#include "surfaces/dialogs/media/zaddspoutwidget.h"
#include "base/core/zcommandmanager.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/dialogs/media/zmediaaddcommands.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "kinds/items/playlist/zplaylistsettingdlg.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/mediapanels/zscreencapaturewidget.h"
#include "kinds/items/screenshot/zscreenshotmediaitem.h"
#include "surfaces/views/zselectscreenregion.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "surfaces/mediapanels/zsubtitle.h"

namespace {

int clampedSpan(int from, int to)
{
    const qint64 span = qint64(to) - qint64(from);
    return int(qBound<qint64>(std::numeric_limits<int>::min(), span, std::numeric_limits<int>::max()));
}

// The capture preset: media-info defaults, then the screen, name, "left,top,right,bottom" region
// and full-screen flag given.
st_ScreenShotMediaStru screenShotPreset(int screen, const QString &name, const QString &regionText, bool fullScreen)
{
    st_ScreenShotMediaStru record;
    const QList<int> region = parseCaptureRegion(regionText);
    record.screenIndex = screen;
    record.name = name;
    record.captureRect = QRect(region.at(0), region.at(1), clampedSpan(region.at(0), region.at(2)),
                               clampedSpan(region.at(1), region.at(3)));
    record.fullScreen = fullScreen;
    return record;
}

// Runs the capture dialog in the mode for the GUID, preset when a preset is given; true with the
// record after Ok.
bool runScreenCaptureDialog(QWidget *parent, int mode, const QString &guid, const st_ScreenShotMediaStru *preset,
                            st_ScreenShotMediaStru *record)
{
    auto *content = new ZScreenCapatureWidget;
    content->setEditTarget(mode, guid);
    ZFrameDialog dialog(QObject::tr("本地截屏"), content, parent,
                        ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), ZFrameDialog::NoButton,
                        ZFrameDialog::ResizeFlags(), false, QMargins(20, 26, 20, 10));
    content->setFrameDialog(&dialog);
    if (preset)
        content->setRecord(*preset);
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
        return false;
    *record = content->toRecord();
    return true;
}

template <class Command, class Record>
void queueAddWithRecord(ZMediaGroup *target, const Record &record, const QString &guid = QString())
{
    ZCMD::postCommand(ZCMD::ZCommandPtr(
        new Command(guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid, target, record)));
}

} // namespace

bool ZMediaLibWidget::menufun_addSubtitleMedia()
{
    if (guardPlayList())
        return true;
    auto *content = new ZSubtitle(this);
    ZFrameDialog dialog(tr("字幕"), content, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel),
                        this, false);
    dialog.initDialog(nullptr);
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
        return false;
    st_SubtitleMediaStru record;
    dialog.getResult(&record);
    if (record.text.isEmpty())
        return true;
    if (ZMediaGroup *target = targetGroup())
        queueAddWithRecord<CmdImpl::Media::AddSubtitle>(target, record, record.resourceid);
    return true;
}

bool ZMediaLibWidget::menufun_addScreenShoot(int screen, const QString &name, const QString &region, bool fullScreen)
{
    if (guardPlayList())
        return true;
    const st_ScreenShotMediaStru preset = screenShotPreset(screen, name, region, fullScreen);
    st_ScreenShotMediaStru record;
    if (!runScreenCaptureDialog(this, 0, QStringLiteral("NULL"), screen != -1 ? &preset : nullptr, &record))
        return true;
    if (ZMediaGroup *target = targetGroup())
        ZCMD::postCommand(ZCMD::ZCommandPtr(
            new CmdImpl::Media::AddScreenShots(ZSafeObjectRegistry::createGuid(), target, record)));
    return true;
}

void ZMediaLibWidget::screenRegionChosen(const zmsg::Payload<ZMsg::RegionResult> &result)
{
    const int screen = std::get<0>(result);
    const QString &name = std::get<1>(result);
    const QString &region = std::get<2>(result);
    const bool edit = std::get<3>(result) != 0;
    const QString &guid = std::get<4>(result);
    const bool fullScreen = std::get<5>(result);
    if (!edit) {
        menufun_addScreenShoot(screen, name, region, fullScreen);
        return;
    }
    if (!dynamic_cast<ZScreenShotMediaItem *>(ZSafeObjectRegistry::instance()->find(guid)))
        return;
    const st_ScreenShotMediaStru preset = screenShotPreset(screen, name, region, fullScreen);
    st_ScreenShotMediaStru record;
    if (runScreenCaptureDialog(this, 1, guid, &preset, &record))
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::ScreenShotsSetting(guid, record)));
}

bool ZMediaLibWidget::menufun_addNDIFile()
{
    if (guardPlayList())
        return true;
    auto *content = new StreamcastDlg(this);
    ZFrameDialog dialog(tr("添加NDI网络屏幕"), content,
                        ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), this, false);
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
        return false;
    st_NDIConnectDataStru source;
    dialog.getResult(&source);
    ZMediaGroup *target = targetGroup();
    if (!source._netName.isEmpty() && target)
        queueAddWithRecord<CmdImpl::Media::AddNDI>(target, source);
    return false;
}

bool ZMediaLibWidget::menufun_addSpoutFile()
{
    if (guardPlayList())
        return true;
    auto *content = new ZAddSpoutWidget;
    ZFrameDialog dialog(tr("添加Spout输入"), content, this,
                        ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), ZFrameDialog::Ok,
                        ZFrameDialog::ResizeFlags(), false, QMargins(20, 10, 20, 10));
    QPointer<ZMediaLibWidget> panel(this);
    dialog.setStandardGuardian([content, panel](ZFrameDialog::StandardButton which) {
        const st_SpoutSenderStru source = content->selectedSender();
        ZMediaGroup *target = panel ? panel->targetGroup() : nullptr;
        if (which == ZFrameDialog::Ok && !source.senderName.isEmpty() && target)
            queueAddWithRecord<CmdImpl::Media::AddSpout>(target, source);
        return false;
    });
    execFrameFor(dialog, nullptr);
    return false;
}

bool ZMediaLibWidget::menufun_addPlayList()
{
    auto *content = new ZPlayListSettingDlg(this);
    ZFrameDialog dialog(tr("添加播放列表"), content,
                        ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), this, false);
    dialog.initDialog(nullptr);
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
        return true;
    st_PlayListParam record;
    dialog.getResult(&record);
    if (!record.file.isEmpty())
        queueAddPlaylistCommand(ZSafeObjectRegistry::createGuid(), record);
    return true;
}

bool ZMediaLibWidget::menufun_addSOFrames()
{
    QPointer<ZMediaLibWidget> panel(this);
    ZSOFramesMediaItem::folderDialog(tr("添加序列帧"), QString(), 30, [panel](const QString &folder, int fps) {
        ZMediaGroup *target = panel ? panel->targetGroup() : nullptr;
        if (target)
            ZCMD::postCommand(ZCMD::ZCommandPtr(
                new CmdImpl::Media::AddSOFrames(ZSafeObjectRegistry::createGuid(), folder, fps, target)));
    });
    return true;
}
