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
#include "surfaces/mediapanels/zmediadisplaywidget.h"
#include "surfaces/dialogs/media/zmediaerrordialog.h"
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

namespace {
constexpr int FailedState = 4;
constexpr int PowerPointType = 0x40;
constexpr int PlayListType = 0x400;
// Items whose properties are the file view: none, video, audio, picture and the office kinds
constexpr int FileViewTypes = 1 | 2 | 4 | 0x40 | 0x2000 | 0x4000 | 0x8000;

using Buttons = ZFrameDialog::StandardButtons;
const Buttons OkOnly(ZFrameDialog::Ok);
const Buttons OkCancel(ZFrameDialog::Ok | ZFrameDialog::Cancel);
const Buttons OkCancelApply(ZFrameDialog::Ok | ZFrameDialog::Cancel | ZFrameDialog::Apply);
const QMargins WidgetFormMargins(20, 26, 20, 10);

// Runs a content-form frame given the item; true when it ended with Ok.
bool runContent(const QString &title, ZDialogContentBase *content, Buttons buttons, QWidget *parent, void *param)
{
    ZFrameDialog frame(title, content, buttons, parent, false);
    frame.initDialog(param);
    return frame.exec() == ZFrameDialog::Ok;
}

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
} // namespace

void ZMediaDisplayWidget::showErrorDialog(ZMediaItemBase *item)
{
    runContent(tr("属性"), new ZMediaErrorDialog, OkOnly, this, item);
}

void ZMediaDisplayWidget::showProperties()
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    if (item->initState() == FailedState) {
        showErrorDialog(item);
        return;
    }
    const int type = menuMediaType();
    if (type == PlayListType) {
        openPlayListDialog(item);
        return;
    }
    // PDF items show the file view too, as the other office kinds do
    if (type == 0 || (type & ~FileViewTypes) == 0)
        runContent(tr("属性"), new ZAVPropertyDlg, Buttons(ZFrameDialog::NoButton), this, item);
}

void ZMediaDisplayWidget::openPlayListDialog(ZMediaItemBase *item)
{
    auto *playlist = qobject_cast<ZPlayListMediaItem *>(item);
    if (!playlist)
        return;
    // A playlist a program plays is shown read-only; any other is edited
    if (playlist->hasCore()) {
        runContent(tr("播放列表 [引用中]"), new ZPlayListPropertyWidget, OkOnly, this, playlist);
        return;
    }
    const QString guid = playlist->guid();
    ZFrameDialog frame(tr("播放列表"), new ZPlayListSettingDlg(this), OkCancel, this, false);
    frame.initDialog(playlist);
    if (frame.exec() != ZFrameDialog::Ok)
        return;
    st_PlayListParam record;
    frame.getResult(&record);
    if (!record.file.isEmpty())
        ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::PlaylistSetting(guid, record)));
}

void ZMediaDisplayWidget::openSettingDialog()
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    const int type = menuMediaType();
    // A capture whose device failed to open is edited to choose another one
    if (item->initState() == FailedState && type != PowerPointType && type != 0x20) {
        showErrorDialog(item);
        return;
    }
    const QString guid = item->guid();
    switch (type) {
    case 0:
    case 2:
    case 4:
        runContent(tr("属性"), new ZAVPropertyDlg, Buttons(ZFrameDialog::NoButton), this, item);
        break;
    case 1: {
        auto *content = new ZVideoSetWidget;
        ZFrameDialog frame(tr("设置"), content, OkCancel, this, false);
        frame.initDialog(item);
        if (execFrameFor(frame, item) != ZFrameDialog::Ok)
            break;
        // Ok runs the setting even unchanged: it hands both values to every playing copy again
        st_MediaInfoStru record;
        frame.getResult(&record);
        ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::MediaSetting(guid, record)));
        break;
    }
    case 8:
        editScreenCapture(item);
        break;
    case 0x10:
        if (auto *subtitle = qobject_cast<ZSubtitleMediaItem *>(item))
            subtitle->editSettings();
        break;
    case 0x20:
        editCaptureDevice(item);
        break;
    case PlayListType:
        openPlayListDialog(item);
        break;
    case PowerPointType:
    case 0x2000:
    case 0x4000:
    case 0x8000:
        if (auto *document = qobject_cast<ZOfficeMedia *>(item))
            document->openSettings(this);
        break;
    case 0x800:
        editDigitalClock(item);
        break;
    case 0x40000:
        editTimer(item, 1, tr("倒计时"));
        break;
    case 0x400000:
        editTimer(item, 0, tr("正计时"));
        break;
    case 0x80000:
        editTable(item);
        break;
    case 0x100000:
        editWeather(item);
        break;
    case 0x200000:
        editAnalogueClock(item);
        break;
    case 0x1000000:
        editLottery(item);
        break;
    case 0x8000000:
        if (auto *artText = qobject_cast<ZColofulWordMediaItem *>(item))
            artText->openSettings(this);
        break;
    case 0x10000000:
        if (auto *sequence = qobject_cast<ZSOFramesMediaItem *>(item))
            sequence->editSettings(this);
        break;
    case 0x20000000:
        editBoxBody(item);
        break;
    case 0x1000:
        // A web page is edited in its page player's window
        if (auto *page = qobject_cast<ZBrowserMediaItem *>(item))
            page->enterSetting();
        break;
    default:
        // The other kinds have no settings here
        break;
    }
}

void ZMediaDisplayWidget::editDigitalClock(ZMediaItemBase *item)
{
    auto *clock = qobject_cast<ZClockMediaItem *>(item);
    if (!clock)
        return;
    st_ClockMediaStru record = clock->settings();
    ZFrameDialog frame(tr("数字时钟"), new ZClockSettingDlg, OkCancel, this, false);
    frame.initDialog(&record);
    // The item may go while the dialog runs (a peer's command, a project closed)
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return;
    frame.getResult(&record);
    if (!unchanged(clock->settings(), record))
        ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::NumClockSetting(item, record)));
}

void ZMediaDisplayWidget::editTimer(ZMediaItemBase *item, int form, const QString &title)
{
    auto *timer = qobject_cast<ZCountDownMediaItem *>(item);
    if (!timer)
        return;
    // The command carries the name from before the dialog; the record the edited one
    const QString nameBefore = item->name();
    st_CountDownMediaStru record = timer->settings();
    record.name = nameBefore;
    auto *content = new ZPositiveTime(form);
    ZFrameDialog frame(title, content, OkCancel, this, false);
    frame.setMargin(20, 18, 20, 0);
    frame.initDialog(&record);
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return;
    frame.getResult(&record);
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::TimerSetting(item, record, nameBefore)));
}

void ZMediaDisplayWidget::editAnalogueClock(ZMediaItemBase *item)
{
    auto *clock = qobject_cast<ZSimulateClockMediaItem *>(item);
    if (!clock)
        return;
    // The editor works on its preview's copy; the item's look changes only through the command
    auto *content = new ZClockWidget(clock->settings());
    ZFrameDialog frame(tr("模拟时钟"), content, OkCancel, this, false);
    frame.setDefaultButton(ZFrameDialog::Ok);
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return;
    const st_SimulateClockMediaStru::_SimulateClockInfo look = content->clockInfo();
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::SimClockSetting(item, look)));
}

void ZMediaDisplayWidget::editLottery(ZMediaItemBase *item)
{
    auto *lottery = qobject_cast<ZLotteryMediaItem *>(item);
    if (!lottery)
        return;
    // The drawn counts as they stand, the running draw's included, and the item's name as title
    auto *editor = new ZLotteryWidget(lottery, lottery->exportData(true));
    ZFrameDialog frame(tr("抽奖"), editor, this, OkCancel, ZFrameDialog::Ok, ZFrameDialog::ResizeFlags(10), true,
                       WidgetFormMargins);
    frame.setGuardian([editor](QAbstractButton *button) {
        return ZFrameDialog::standardButton(button) == ZFrameDialog::Ok && editor->rejectEmptyName();
    });
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return;
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::LotterySetting(item, editor->lotteryData())));
}

void ZMediaDisplayWidget::editBoxBody(ZMediaItemBase *item)
{
    auto *box = qobject_cast<ZBoxBodyMediaItem *>(item);
    if (!box)
        return;
    auto *setter = new ZBoxBodySetter;
    setter->setInfo(box->settings());
    ZFrameDialog frame(tr("箱体图"), setter, this, OkCancelApply, ZFrameDialog::NoButton, ZFrameDialog::ResizeFlags(),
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
    frame.exec();
}

void ZMediaDisplayWidget::editScreenCapture(ZMediaItemBase *item)
{
    auto *capture = qobject_cast<ZScreenShotMediaItem *>(item);
    if (!capture)
        return;
    auto *editor = new ZScreenCapatureWidget;
    editor->setEditTarget(1, item->guid());
    ZFrameDialog frame(tr("本地截屏"), editor, this, OkCancel, ZFrameDialog::NoButton, ZFrameDialog::ResizeFlags(),
                       false, WidgetFormMargins);
    editor->setFrameDialog(&frame);
    editor->setRecord(capture->settings());
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return;
    ZPanelCommands::runRebuilt(
        ZCMD::ZCommandPtr(new CmdImpl::Media::ScreenShotsSetting(item->guid(), editor->toRecord())));
}

void ZMediaDisplayWidget::editCaptureDevice(ZMediaItemBase *item)
{
    auto *device = qobject_cast<ZDeviceMediaItem *>(item);
    if (!device)
        return;
    const QStringList entries = device->deviceDescription();
    st_CaptureDevEditStru param =
        ZAddCaptureMediaDlg::editParamOf(item->name(), entries.value(0), entries.value(1), entries.value(3));
    ZFrameDialog frame(tr("采集卡设备"), new ZAddCaptureMediaDlg, OkCancel, this, false);
    frame.initDialog(&param);
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return;
    st_CaptureDevResultStru result;
    frame.getResult(&result);
    if (result.videoDevice.isEmpty())
        return;
    const QStringList texts = result.toList();
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::DeviceRefreshCore(item->guid(), texts)));
}

void ZMediaDisplayWidget::editWeather(ZMediaItemBase *item)
{
    auto *weather = qobject_cast<ZWeatherMediaItem *>(item);
    if (!weather)
        return;
    // Apply runs the weather setting command of the content's own
    ZFrameDialog frame(tr("天气"), new ZWeatherDlg, OkCancelApply, this, false);
    frame.setMargin(20, 26, 20, 8);
    frame.initDialog(weather);
    if (execFrameFor(frame, weather) != ZFrameDialog::Ok)
        return;
    // The choices go into the item's own record before the command carries a copy of it
    st_WeatherMediaStru record = weather->settings();
    frame.getResult(&record);
    weather->applySettings(record);
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::WeatherSetting(weather, weather->settings())));
}

void ZMediaDisplayWidget::editTable(ZMediaItemBase *item)
{
    auto *table = qobject_cast<ZTableMediaItem *>(item);
    if (!table)
        return;
    auto *form = new ZTableForm(table->tableData());
    form->resize(1000, 600);
    ZFrameDialog frame(tr("表格"), form, this, OkCancel, ZFrameDialog::Ok, ZFrameDialog::ResizeFlags(), false,
                       WidgetFormMargins);
    if (execFrameFor(frame, item) != ZFrameDialog::Ok)
        return;
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::TableSetting(item, form->tableData())));
}
