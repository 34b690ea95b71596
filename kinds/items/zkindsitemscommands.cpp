// Registers the factories of the media kinds' commands by type id; called from the area's init.
#include "kinds/items/zkindsitemsinit.h"

#include "base/core/zcommandfactory.h"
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
#include "kinds/items/boxbody/cmdaddboxbody.h"
#include "kinds/items/device/cmdaddcapdev.h"
#include "kinds/items/http/cmdaddnetlivestream.h"
#include "kinds/items/numclock/cmdaddnumclock.h"
#include "kinds/items/playlist/cmdaddplaylist.h"
#include "kinds/items/screenshot/cmdaddscreenshots.h"
#include "kinds/items/simclock/cmdaddsimclock.h"
#include "kinds/items/soframes/cmdaddsoframes.h"
#include "kinds/items/subtitle/cmdaddsubtitle.h"
#include "kinds/items/table/cmdaddtable.h"
#include "kinds/items/weather/cmdaddweather.h"
#include "kinds/items/boxbody/cmdboxbodysetting.h"
#include "kinds/items/device/cmddevicerefreshcore.h"
#include "kinds/items/numclock/cmdnumclocksetting.h"
#include "kinds/items/playlist/cmdplaylistsetting.h"
#include "kinds/items/screenshot/cmdscreenshotssetting.h"
#include "kinds/items/simclock/cmdsimclocksetting.h"
#include "kinds/items/soframes/cmdsoframessetting.h"
#include "kinds/items/subtitle/cmdsubtitlesetting.h"
#include "kinds/items/table/cmdtablesetting.h"
#include "kinds/items/weather/cmdweathersetting.h"

void registerKindItemCommands()
{
    ZCMD::registerCommandClass<CmdImpl::Media::AddColorfulWord>(CmdImpl::Media::AddColorfulWord::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddLottery>(CmdImpl::Media::AddLottery::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::LotteryAddOne>(CmdImpl::Media::LotteryAddOne::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::LotteryChangeAward>(CmdImpl::Media::LotteryChangeAward::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::LotteryFinishOnce>(CmdImpl::Media::LotteryFinishOnce::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::LotteryGiveup>(CmdImpl::Media::LotteryGiveup::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::LotteryPick>(CmdImpl::Media::LotteryPick::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::LotteryReset>(CmdImpl::Media::LotteryReset::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::LotterySetting>(CmdImpl::Media::LotterySetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::ModifyColorfulWord>(CmdImpl::Media::ModifyColorfulWord::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddBoxBody>(CmdImpl::Media::AddBoxBody::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddCapDev>(CmdImpl::Media::AddCapDev::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddNetLiveStream>(CmdImpl::Media::AddNetLiveStream::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddNumClock>(CmdImpl::Media::AddNumClock::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddPlaylist>(CmdImpl::Media::AddPlaylist::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddScreenShots>(CmdImpl::Media::AddScreenShots::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddSimClock>(CmdImpl::Media::AddSimClock::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddSOFrames>(CmdImpl::Media::AddSOFrames::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddSubtitle>(CmdImpl::Media::AddSubtitle::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddTable>(CmdImpl::Media::AddTable::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::AddWeather>(CmdImpl::Media::AddWeather::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::BoxBodySetting>(CmdImpl::Media::BoxBodySetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::DeviceRefreshCore>(CmdImpl::Media::DeviceRefreshCore::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::NumClockSetting>(CmdImpl::Media::NumClockSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::PlaylistSetting>(CmdImpl::Media::PlaylistSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::ScreenShotsSetting>(CmdImpl::Media::ScreenShotsSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::SimClockSetting>(CmdImpl::Media::SimClockSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::SOFramesSetting>(CmdImpl::Media::SOFramesSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::SubtitleSetting>(CmdImpl::Media::SubtitleSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::TableSetting>(CmdImpl::Media::TableSetting::TypeId);
    ZCMD::registerCommandClass<CmdImpl::Media::WeatherSetting>(CmdImpl::Media::WeatherSetting::TypeId);
}
