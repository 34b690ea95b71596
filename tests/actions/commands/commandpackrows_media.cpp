// The golden table's rows of actions/media, kinds/items and kinds/bridge: every class their
// registrations name.
#include "actions/media/cmdaddndi.h"
#include "actions/media/cmdaddspout.h"
#include "actions/media/cmdaddtimer.h"
#include "actions/media/cmdcancelimageoptimize.h"
#include "actions/media/cmdmediaaddfile.h"
#include "actions/media/cmdmediaaddgroup.h"
#include "actions/media/cmdmediadeletegroup.h"
#include "actions/media/cmdmediamovenodes.h"
#include "actions/media/cmdmediaremove.h"
#include "actions/media/cmdmediarename.h"
#include "actions/media/cmdmediarenamegroup.h"
#include "actions/media/cmdmediareplacemedia.h"
#include "actions/media/cmdmediasetalwaysopen.h"
#include "actions/media/cmdmediasetting.h"
#include "actions/media/cmdmediaviscidity.h"
#include "actions/media/cmdoptimizeallimage.h"
#include "actions/media/cmdoptimizeoneimage.h"
#include "actions/media/cmdsetimageautooptimize.h"
#include "actions/media/cmdtimersetting.h"
#include "base/core/zexcelpagesetting.h"
#include "base/core/zlotterydata.h"
#include "commandpackrows.h"
#include "commandpackvalues.h"
#include "kinds/bridge/browser/cmdaddwebbrowser.h"
#include "kinds/bridge/browser/cmdbrowsersetting.h"
#include "kinds/bridge/cmdofficechangepage.h"
#include "kinds/bridge/cmdofficeplaypause.h"
#include "kinds/bridge/cmdofficeprevnext.h"
#include "kinds/bridge/excel/cmdexcelsetting.h"
#include "kinds/bridge/ppt/cmdpptsetting.h"
#include "kinds/bridge/word/cmdwordsetting.h"
#include "kinds/items/arttext/cmdaddcolorfulword.h"
#include "kinds/items/arttext/cmdaddlottery.h"
#include "kinds/items/arttext/cmdlotteryaddone.h"
#include "kinds/items/arttext/cmdlotterychangeaward.h"
#include "kinds/items/arttext/cmdlotteryfinishonce.h"
#include "kinds/items/arttext/cmdlotterygiveup.h"
#include "kinds/items/arttext/cmdlotterypick.h"
#include "kinds/items/arttext/cmdlotteryreset.h"
#include "kinds/items/arttext/cmdlotterysetting.h"
#include "kinds/items/arttext/cmdmodifycolorfulword.h"
#include "kinds/items/arttext/zcolorfulwordparam.h"
#include "kinds/items/boxbody/cmdaddboxbody.h"
#include "kinds/items/boxbody/cmdboxbodysetting.h"
#include "kinds/items/boxbody/st_boxbodymediastru.h"
#include "kinds/items/clock/st_clockmediastru.h"
#include "kinds/items/countdown/st_countdownmediastru.h"
#include "kinds/items/device/cmdaddcapdev.h"
#include "kinds/items/device/cmddevicerefreshcore.h"
#include "kinds/items/http/cmdaddnetlivestream.h"
#include "kinds/items/numclock/cmdaddnumclock.h"
#include "kinds/items/numclock/cmdnumclocksetting.h"
#include "kinds/items/playlist/cmdaddplaylist.h"
#include "kinds/items/playlist/cmdplaylistsetting.h"
#include "kinds/items/screenshot/cmdaddscreenshots.h"
#include "kinds/items/screenshot/cmdscreenshotssetting.h"
#include "kinds/items/screenshot/st_screenshotmediastru.h"
#include "kinds/items/simclock/cmdaddsimclock.h"
#include "kinds/items/simclock/cmdsimclocksetting.h"
#include "kinds/items/soframes/cmdaddsoframes.h"
#include "kinds/items/soframes/cmdsoframessetting.h"
#include "kinds/items/soframes/st_soframesmediastru.h"
#include "kinds/items/subtitle/cmdaddsubtitle.h"
#include "kinds/items/subtitle/cmdsubtitlesetting.h"
#include "kinds/items/table/cmdaddtable.h"
#include "kinds/items/table/cmdtablesetting.h"
#include "kinds/items/weather/cmdaddweather.h"
#include "kinds/items/weather/cmdweathersetting.h"
#include "kinds/items/weather/st_weathermediastru.h"
#include "model/media/browserparams.h"
#include "model/media/st_mediainfostru.h"
#include "model/media/st_ndiconnectdatastru.h"
#include "model/media/st_playlistparam.h"
#include "model/media/st_spoutsenderstru.h"
#include "model/media/st_subtitlemediastru.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"

namespace goldenpacks {
namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

st_MediaInfoStru mediaRecord()
{
    st_MediaInfoStru record;
    fillMediaInfo(record, 0x2001, text("隔行素材"));
    return record;
}

QStringList deviceDescription()
{
    return {text("采集卡 1"), text("/dev/video2"), text("hw:1,0"), text("信号：1080p50"),
            text("width=1920;height=1080")};
}

QByteArray tableBytes()
{
    QByteArray bytes("\x00\x01\x02", 3);
    bytes += text("表格|甲|乙\n1|2|3").toUtf8();
    bytes += QByteArray("\xff\xfe", 2);
    return bytes;
}

} // namespace

QVector<PackRow> mediaCommandRows()
{
    return {
        GOLDEN_ROW(CmdImpl::Media::AddNDI, guid(0x2101), o.group, ndiSource()),
        GOLDEN_ROW(CmdImpl::Media::AddSpout, guid(0x2102), o.group, spoutSender()),
        GOLDEN_ROW(CmdImpl::Media::AddTimer, guid(0x2103), o.group, false),
        GOLDEN_ROW(CmdImpl::Media::CancelImageOptimize),
        // Files that do not exist here give the builder no sizes: the pack holds the sizes a sender
        // with the files writes (64-bit, one beyond 32 bits)
        GOLDEN_PACK_ROW(CmdImpl::Media::AddFile, [&o] {
            ZDataPack pack;
            pack.setValue(ZDataPack::indexedKey(0), o.group->guid());
            pack.setValue(ZDataPack::indexedKey(1),
                          QStringList{text("/媒体/片头.mp4"), text("/媒体/背景.png"), text("/媒体/旁白.wav")});
            ZCMD::field::writeList(pack, 2, QStringList{guid(0x2111), guid(0x2112), guid(0x2113)});
            ZCMD::field::writeList(pack, 3, QList<qint64>{5368709121LL, 204800, 77});
            pack.setValue(ZDataPack::indexedKey(4), 2);
            return pack;
        }()),
        GOLDEN_ROW(CmdImpl::Media::AddGroup, guid(0x2121), text("新建分组"), 3, o.group->guid(), 4, true, false),
        GOLDEN_ROW(CmdImpl::Media::DeleteGroup, guid(0x2122)),
        GOLDEN_ROW(CmdImpl::Media::MoveMediaNodes, QStringList{guid(0x2131), guid(0x2132), guid(0x2133)}, guid(0x2134),
                   3),
        GOLDEN_ROW(CmdImpl::Media::Remove, guid(0x2135)),
        GOLDEN_ROW(CmdImpl::Media::Rename, o.video->guid(), text("改名后的素材")),
        GOLDEN_ROW(CmdImpl::Media::RenameGroup, o.group->guid(), text("改名后的分组")),
        // The new item's GUID and one per program file showing the old item, as the builder makes
        // them on a host where two program files show it
        GOLDEN_PACK_ROW(CmdImpl::Media::ReplaceMedia, [&o] {
            ZDataPack pack;
            pack.setValue(ZDataPack::indexedKey(0), o.video->guid());
            pack.setValue(ZDataPack::indexedKey(1), text("/媒体/替换后.mov"));
            pack.setValue(ZDataPack::indexedKey(2), guid(0x2150));
            ZCMD::field::writeMapValues(pack, 3, {{o.file->guid(), guid(0x2151)}, {o.secondFile->guid(), guid(0x2152)}});
            return pack;
        }()),
        GOLDEN_ROW(CmdImpl::Media::SetAlwaysOpen, o.video->guid(), true),
        // Only the interlace mode and the HDR switch of the record travel, as the class says
        GOLDEN_ROW(CmdImpl::Media::MediaSetting, o.video->guid(), mediaRecord()),
        GOLDEN_ROW(CmdImpl::Media::Viscidity, 1, QStringList{guid(0x2141), guid(0x2142)}, guid(0x2143)),
        GOLDEN_ROW(CmdImpl::Media::OptimizeAllImage, 2560, 1440),
        GOLDEN_ROW(CmdImpl::Media::OptimizeOneImage, guid(0x2144), 1, 1280, 720, char(1)),
        GOLDEN_ROW(CmdImpl::Media::SetImageAutoOptimize, true, 3840, 2160),
        // The item's name travels at key 3 (the builder takes it from the record); here another
        // name than the record's, so a reader that took the record's would not give these bytes
        // back. The text (key 2) travels but the redo does not read it.
        GOLDEN_PACK_ROW(CmdImpl::Media::TimerSetting, [&o] {
            ZDataPack pack = CmdImpl::Media::TimerSetting(o.countDown, countDown(), text("00:59:30")).pack().clone();
            pack.setValue(ZDataPack::indexedKey(3), text("开幕倒计时"));
            return pack;
        }()),
    };
}

QVector<PackRow> kindCommandRows()
{
    return {
        GOLDEN_ROW(CmdImpl::Media::AddColorfulWord, guid(0x2201), o.group),
        GOLDEN_ROW(CmdImpl::Media::AddLottery, guid(0x2202), o.group),
        GOLDEN_ROW(CmdImpl::Media::LotteryAddOne, o.lottery),
        GOLDEN_ROW(CmdImpl::Media::LotteryChangeAward, o.lottery, text("二等奖")),
        GOLDEN_ROW(CmdImpl::Media::LotteryFinishOnce, o.lottery, text("张三")),
        GOLDEN_ROW(CmdImpl::Media::LotteryGiveup, o.lottery, text("李四")),
        GOLDEN_ROW(CmdImpl::Media::LotteryPick, o.lottery, true),
        GOLDEN_ROW(CmdImpl::Media::LotteryReset, o.lottery),
        // The participants' pictures do not travel: each host reads them from the person folder
        GOLDEN_ROW(CmdImpl::Media::LotterySetting, o.lottery, lottery()),
        GOLDEN_ROW(CmdImpl::Media::ModifyColorfulWord, o.colorfulWord, colorfulWord()),
        GOLDEN_ROW(CmdImpl::Media::AddBoxBody, guid(0x2203), o.group),
        GOLDEN_ROW(CmdImpl::Media::AddCapDev, guid(0x2204), o.group->guid(), deviceDescription()),
        GOLDEN_ROW(CmdImpl::Media::AddNetLiveStream, guid(0x2205), o.group->guid(),
                   text("rtmp://直播.example.org/live/频道1")),
        GOLDEN_ROW(CmdImpl::Media::AddNumClock, guid(0x2206), o.group),
        // The members (the table's file items) give the builder no cover: the pack holds one as a
        // sender with their pictures writes it
        GOLDEN_PACK_ROW(CmdImpl::Media::AddPlaylist, [] {
            ZDataPack pack = CmdImpl::Media::AddPlaylist(guid(0x2207), playList()).pack().clone();
            pack.setValue(ZDataPack::indexedKey(2), pictureBytes());
            return pack;
        }()),
        GOLDEN_ROW(CmdImpl::Media::AddScreenShots, guid(0x2208), o.group, screenShot()),
        GOLDEN_ROW(CmdImpl::Media::AddSimClock, guid(0x2209), o.group),
        GOLDEN_ROW(CmdImpl::Media::AddSOFrames, guid(0x220A), text("/序列帧/镜头一"), 48, o.group),
        GOLDEN_ROW(CmdImpl::Media::AddSubtitle, guid(0x220B), o.group, subtitle()),
        GOLDEN_ROW(CmdImpl::Media::AddTable, guid(0x220C), o.group),
        GOLDEN_ROW(CmdImpl::Media::AddWeather, guid(0x220D), o.group),
        GOLDEN_ROW(CmdImpl::Media::BoxBodySetting, o.boxBody, boxBody()),
        GOLDEN_ROW(CmdImpl::Media::DeviceRefreshCore, guid(0x220E), deviceDescription()),
        GOLDEN_ROW(CmdImpl::Media::NumClockSetting, o.clock, clock()),
        GOLDEN_PACK_ROW(CmdImpl::Media::PlaylistSetting, [] {
            ZDataPack pack = CmdImpl::Media::PlaylistSetting(guid(0x2207), playList()).pack().clone();
            pack.setValue(ZDataPack::indexedKey(2), pictureBytes());
            return pack;
        }()),
        GOLDEN_ROW(CmdImpl::Media::ScreenShotsSetting, guid(0x2208), screenShot()),
        GOLDEN_ROW(CmdImpl::Media::SimClockSetting, o.simClock, simClockLook()),
        GOLDEN_ROW(CmdImpl::Media::SOFramesSetting, o.soFrames, soFrames()),
        GOLDEN_ROW(CmdImpl::Media::SubtitleSetting, o.subtitle, subtitle()),
        GOLDEN_ROW(CmdImpl::Media::TableSetting, o.table, tableBytes()),
        // The record's display length is not packed; the redo takes the one the weather reply gives
        GOLDEN_ROW(CmdImpl::Media::WeatherSetting, o.weather, weather()),
        GOLDEN_ROW(CmdImpl::Media::AddWebBrowser, guid(0x2301), o.group),
        GOLDEN_ROW(CmdImpl::Media::BrowserSetting, o.browser, browser(), true),
        GOLDEN_ROW(CmdImpl::Media::ExcelSetting, o.excel, true, 4500, true, excelPage()),
        GOLDEN_ROW(CmdImpl::Media::OfficeChanagePage, o.powerPoint, 7),
        GOLDEN_ROW(CmdImpl::Media::OfficePlayPause, o.powerPoint->guid(), false),
        GOLDEN_ROW(CmdImpl::Media::OfficePrevNext, o.word, 1),
        GOLDEN_ROW(CmdImpl::Media::PptSetting, o.powerPoint, true, 3500, 2, QSize(1024, 768)),
        GOLDEN_ROW(CmdImpl::Media::WordSetting, o.word, true, 2500, true),
    };
}

} // namespace goldenpacks
