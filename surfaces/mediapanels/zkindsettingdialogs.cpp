// The settings dialogs of the media kinds as the media library opens them.
#include "surfaces/mediapanels/zkindsettingdialogs.h"

#include <QMargins>
#include <QPointer>

#include "kinds/bridge/browser/zbrowsermediaitem.h"
#include "kinds/items/device/cmddevicerefreshcore.h"
#include "kinds/items/boxbody/cmdboxbodysetting.h"
#include "kinds/items/arttext/cmdlotterysetting.h"
#include "actions/media/cmdmediasetting.h"
#include "kinds/items/numclock/cmdnumclocksetting.h"
#include "kinds/items/playlist/cmdplaylistsetting.h"
#include "kinds/items/screenshot/cmdscreenshotssetting.h"
#include "kinds/items/simclock/cmdsimclocksetting.h"
#include "kinds/items/table/cmdtablesetting.h"
#include "actions/media/cmdtimersetting.h"
#include "kinds/items/weather/cmdweathersetting.h"
#include "kinds/items/device/zaddcapturemediadlg.h"
#include "surfaces/dialogs/media/zavpropertydlg.h"
#include "kinds/items/boxbody/zboxbodymediaitem.h"
#include "kinds/items/boxbody/zboxbodysetter.h"
#include "kinds/items/clock/zclockmediaitem.h"
#include "kinds/items/arttext/zcolofulwordmediaitem.h"
#include "kinds/items/clock/zclocksettingdlg.h"
#include "surfaces/mediapanels/zclockwidget.h"
#include "base/core/zdatapack.h"
#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "kinds/items/device/zdevicemediaitem.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "surfaces/mediapanels/zlotterywidget.h"
#include "model/media/zmediaitembase.h"
#include "kinds/bridge/zofficemedia.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "kinds/items/playlist/zplaylistpropertywidget.h"
#include "kinds/items/playlist/zplaylistsettingdlg.h"
#include "model/media/st_playlistparam.h"
#include "surfaces/mediapanels/zpositivetime.h"
#include "surfaces/mediapanels/zscreencapaturewidget.h"
#include "kinds/items/screenshot/zscreenshotmediaitem.h"
#include "kinds/items/simclock/zsimulateclockmediaitem.h"
#include "kinds/items/soframes/zsoframesmediaitem.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "surfaces/dialogs/editors/table/ztableform.h"
#include "kinds/items/table/ztablemediaitem.h"
#include "surfaces/mediapanels/zvideosetwidget.h"
#include "surfaces/mediapanels/zweatherdlg.h"
#include "kinds/items/weather/zweathermediaitem.h"

#include "model/media/zmediakindinfo.h"

namespace {
using Buttons = ZFrameDialog::StandardButtons;
const Buttons OkOnly(ZFrameDialog::Ok);
const Buttons OkCancel(ZFrameDialog::Ok | ZFrameDialog::Cancel);
const Buttons OkCancelApply(ZFrameDialog::Ok | ZFrameDialog::Cancel | ZFrameDialog::Apply);
const QMargins WidgetFormMargins(20, 26, 20, 10);


// The settings records of an editor before and after: an editor that changed nothing runs no
// setting (a setting with the old values would answer success for nothing done)
template <class Record>
bool unchanged(const Record &before, const Record &after)
{
    ZDataPack first, second;
    before.pack(first);
    after.pack(second);
    return first == second;
}

// A dialog that the item's own class opens; false for an item of another class
template <class Item, class Open>
bool ownDialog(ZMediaItemBase *item, Open open)
{
    auto *own = qobject_cast<Item *>(item);
    if (!own)
        return false;
    open(own);
    return true;
}
} // namespace

void ZKindSettingDialogs::attachKindSettingDialogs()
{
    using Self = ZKindSettingDialogs;
    const struct
    {
        int bit;
        ZMediaKindInfo::SettingsDialog dialog;
    } dialogs[] = {
        {MT_Video, &Self::editVideo},
        {MT_Audio, &Self::showFileProperties},
        {MT_Picture, &Self::showFileProperties},
        {MT_ScreenCapture, &Self::editScreenCapture},
        {MT_Subtitle, &Self::editSubtitle},
        {MT_CaptureCard, &Self::editCaptureDevice},
        {MT_Playlist, &Self::openPlayListDialog},
        {MT_PPT, &Self::editOfficeDocument},
        {MT_Word, &Self::editOfficeDocument},
        {MT_PDF, &Self::editOfficeDocument},
        {MT_Excel, &Self::editOfficeDocument},
        {MT_Clock, &Self::editDigitalClock},
        {MT_CountDown, [](ZMediaItemBase *item, QWidget *parent) { return editTimer(item, 1, tr("倒计时"), parent); }},
        {MT_CountUp, [](ZMediaItemBase *item, QWidget *parent) { return editTimer(item, 0, tr("正计时"), parent); }},
        {MT_Table, &Self::editTable},
        {MT_Weather, &Self::editWeather},
        {MT_AnalogueClock, &Self::editAnalogueClock},
        {MT_Lottery, &Self::editLottery},
        {MT_ArtText, &Self::editArtText},
        {MT_ImageSequence, &Self::editImageSequence},
        {MT_LedCabinet, &Self::editBoxBody},
        {MT_WebPage, &Self::editWebPage},
    };
    for (const auto &kind : dialogs)
        ZMediaKinds::setSettingsDialog(kind.bit, kind.dialog);
    ZSOFramesMediaItem::installSettingsChange(&Self::changeImageSequence);
}

bool ZKindSettingDialogs::showFileProperties(ZMediaItemBase *item, QWidget *parent)
{
    runContentFrameFor(tr("属性"), new ZAVPropertyDlg, Buttons(ZFrameDialog::NoButton), parent, item, item);
    return true;
}

bool ZKindSettingDialogs::editVideo(ZMediaItemBase *item, QWidget *parent)
{
    const QString guid = item->guid();
    auto *content = new ZVideoSetWidget;
    ZFrameDialog frame(tr("设置"), content, OkCancel, parent, false);
    frame.initDialog(item);
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return true;
    // Ok runs the setting even unchanged: it hands both values to every playing copy again
    st_MediaInfoStru record;
    frame.getResult(&record);
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::MediaSetting(guid, record)));
    return true;
}

bool ZKindSettingDialogs::editSubtitle(ZMediaItemBase *item, QWidget *)
{
    return ownDialog<ZSubtitleMediaItem>(item, [](ZSubtitleMediaItem *subtitle) { subtitle->editSettings(); });
}

bool ZKindSettingDialogs::editOfficeDocument(ZMediaItemBase *item, QWidget *parent)
{
    return ownDialog<ZOfficeMedia>(item, [parent](ZOfficeMedia *document) { document->openSettings(parent); });
}

bool ZKindSettingDialogs::editArtText(ZMediaItemBase *item, QWidget *parent)
{
    return ownDialog<ZColofulWordMediaItem>(item, [parent](ZColofulWordMediaItem *text) { text->openSettings(parent); });
}

bool ZKindSettingDialogs::editImageSequence(ZMediaItemBase *item, QWidget *parent)
{
    return ownDialog<ZSOFramesMediaItem>(item, [parent](ZSOFramesMediaItem *frames) { frames->editSettings(parent); });
}

bool ZKindSettingDialogs::editWebPage(ZMediaItemBase *item, QWidget *)
{
    // A web page is edited in its page player's window
    return ownDialog<ZBrowserMediaItem>(item, [](ZBrowserMediaItem *page) { page->enterSetting(); });
}

bool ZKindSettingDialogs::openPlayListDialog(ZMediaItemBase *item, QWidget *parent)
{
    auto *playlist = qobject_cast<ZPlayListMediaItem *>(item);
    if (!playlist)
        return false;
    // A playlist a program plays is shown read-only; any other is edited
    if (playlist->hasCore()) {
        runContentFrameFor(tr("播放列表 [引用中]"), new ZPlayListPropertyWidget, OkOnly, parent, playlist, playlist);
        return true;
    }
    const QString guid = playlist->guid();
    ZFrameDialog frame(tr("播放列表"), new ZPlayListSettingDlg(parent), OkCancel, parent, false);
    frame.initDialog(playlist);
    if (execFrameFor(frame, playlist) != ZFrameDialog::Ok)
        return true;
    st_PlayListParam record;
    frame.getResult(&record);
    if (!record.file.isEmpty())
        ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::PlaylistSetting(guid, record)));
    return true;
}

bool ZKindSettingDialogs::editDigitalClock(ZMediaItemBase *item, QWidget *parent)
{
    auto *clock = qobject_cast<ZClockMediaItem *>(item);
    if (!clock)
        return false;
    st_ClockMediaStru record = clock->settings();
    ZFrameDialog frame(tr("数字时钟"), new ZClockSettingDlg, OkCancel, parent, false);
    frame.initDialog(&record);
    // The item may go while the dialog runs (a peer's command, a project closed)
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return true;
    frame.getResult(&record);
    if (!unchanged(clock->settings(), record))
        ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::NumClockSetting(item, record)));
    return true;
}

bool ZKindSettingDialogs::editTimer(ZMediaItemBase *item, int form, const QString &title, QWidget *parent)
{
    auto *timer = qobject_cast<ZCountDownMediaItem *>(item);
    if (!timer)
        return false;
    // The command carries the name from before the dialog; the record the edited one
    const QString nameBefore = item->name();
    st_CountDownMediaStru record = timer->settings();
    record.name = nameBefore;
    auto *content = new ZPositiveTime(form);
    ZFrameDialog frame(title, content, OkCancel, parent, false);
    frame.setMargin(20, 18, 20, 0);
    frame.initDialog(&record);
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return true;
    frame.getResult(&record);
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::TimerSetting(item, record, nameBefore)));
    return true;
}

bool ZKindSettingDialogs::editAnalogueClock(ZMediaItemBase *item, QWidget *parent)
{
    auto *clock = qobject_cast<ZSimulateClockMediaItem *>(item);
    if (!clock)
        return false;
    // The editor works on its preview's copy; the item's look changes only through the command
    auto *content = new ZClockWidget(clock->settings());
    ZFrameDialog frame(tr("模拟时钟"), content, OkCancel, parent, false);
    frame.setDefaultButton(ZFrameDialog::Ok);
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return true;
    const st_SimulateClockMediaStru::_SimulateClockInfo look = content->clockInfo();
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::SimClockSetting(item, look)));
    return true;
}

bool ZKindSettingDialogs::editLottery(ZMediaItemBase *item, QWidget *parent)
{
    auto *lottery = qobject_cast<ZLotteryMediaItem *>(item);
    if (!lottery)
        return false;
    // The drawn counts as they stand, the running draw's included, and the item's name as title
    auto *editor = new ZLotteryWidget(lottery, lottery->exportData(true));
    ZFrameDialog frame(tr("抽奖"), editor, parent, OkCancel, ZFrameDialog::Ok, ZFrameDialog::ResizeFlags(10), true,
                       WidgetFormMargins);
    frame.setGuardian([editor](QAbstractButton *button) {
        return ZFrameDialog::standardButton(button) == ZFrameDialog::Ok && editor->rejectEmptyName();
    });
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return true;
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::LotterySetting(item, editor->lotteryData())));
    return true;
}

bool ZKindSettingDialogs::editBoxBody(ZMediaItemBase *item, QWidget *parent)
{
    auto *box = qobject_cast<ZBoxBodyMediaItem *>(item);
    if (!box)
        return false;
    auto *setter = new ZBoxBodySetter;
    setter->setInfo(box->settings());
    ZFrameDialog frame(tr("箱体图"), setter, parent, OkCancelApply, ZFrameDialog::NoButton, ZFrameDialog::ResizeFlags(),
                       true, WidgetFormMargins);
    // Ok and Apply each apply the setter's record; only Apply keeps the dialog open
    QPointer<ZMediaItemBase> target(item);
    frame.setStandardGuardian([setter, target](ZFrameDialog::StandardButton which) {
        if (which != ZFrameDialog::Ok && which != ZFrameDialog::Apply)
            return false;
        if (target)
            ZPanelCommands::runRebuilt(
                ZCMD::ZCommandPtr(new CmdImpl::Media::BoxBodySetting(target.data(), *setter->getInfo())));
        return which == ZFrameDialog::Apply;
    });
    execFrameFor(frame, item);
    return true;
}

bool ZKindSettingDialogs::editScreenCapture(ZMediaItemBase *item, QWidget *parent)
{
    auto *capture = qobject_cast<ZScreenShotMediaItem *>(item);
    if (!capture)
        return false;
    auto *editor = new ZScreenCapatureWidget;
    editor->setEditTarget(1, item->guid());
    ZFrameDialog frame(tr("本地截屏"), editor, parent, OkCancel, ZFrameDialog::NoButton, ZFrameDialog::ResizeFlags(),
                       false, WidgetFormMargins);
    editor->setFrameDialog(&frame);
    editor->setRecord(capture->settings());
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return true;
    ZPanelCommands::runRebuilt(
        ZCMD::ZCommandPtr(new CmdImpl::Media::ScreenShotsSetting(item->guid(), editor->toRecord())));
    return true;
}

bool ZKindSettingDialogs::editCaptureDevice(ZMediaItemBase *item, QWidget *parent)
{
    auto *device = qobject_cast<ZDeviceMediaItem *>(item);
    if (!device)
        return false;
    const QStringList entries = device->deviceDescription();
    st_CaptureDevEditStru param =
        ZAddCaptureMediaDlg::editParamOf(item->name(), entries.value(0), entries.value(1), entries.value(3));
    ZFrameDialog frame(tr("采集卡设备"), new ZAddCaptureMediaDlg, OkCancel, parent, false);
    frame.initDialog(&param);
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return true;
    st_CaptureDevResultStru result;
    frame.getResult(&result);
    if (result.videoDevice.isEmpty())
        return true;
    const QStringList texts = result.toList();
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::DeviceRefreshCore(item->guid(), texts)));
    return true;
}

bool ZKindSettingDialogs::editWeather(ZMediaItemBase *item, QWidget *parent)
{
    auto *weather = qobject_cast<ZWeatherMediaItem *>(item);
    if (!weather)
        return false;
    // Apply runs the weather setting command of the content's own
    ZFrameDialog frame(tr("天气"), new ZWeatherDlg, OkCancelApply, parent, false);
    frame.setMargin(20, 26, 20, 8);
    frame.initDialog(weather);
    if (execFrameFor(frame, weather) != ZFrameDialog::Ok)
        return true;
    // The choices go into the item's own record before the command carries a copy of it
    st_WeatherMediaStru record = weather->settings();
    frame.getResult(&record);
    weather->applySettings(record);
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::WeatherSetting(weather, weather->settings())));
    return true;
}

bool ZKindSettingDialogs::editTable(ZMediaItemBase *item, QWidget *parent)
{
    auto *table = qobject_cast<ZTableMediaItem *>(item);
    if (!table)
        return false;
    auto *form = new ZTableForm(table->tableData());
    form->resize(1000, 600);
    ZFrameDialog frame(tr("表格"), form, parent, OkCancel, ZFrameDialog::Ok, ZFrameDialog::ResizeFlags(), false,
                       WidgetFormMargins);
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return true;
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::TableSetting(item, form->tableData())));
    return true;
}
