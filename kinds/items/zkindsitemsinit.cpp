#include "kinds/items/zkindsitemsinit.h"

void initKindsItems()
{
    registerSubtitleKind();
    registerScreenShotKind();
    registerDeviceKind();
    registerDeviceFileItem();
    registerHttpKind();
    installPlayListMakerPart();
    registerPlayListFileItem();
    registerCountDownKinds();
    registerCountDownFileItems();
    registerTableKind();
    registerClockKind();
    registerSimulateClockKind();
    registerWeatherKind();
    registerBoxBodyKind();
    registerSOFramesKind();
    registerLotteryKind();
    registerColorfulWordKind();
    registerSwitchAnimationsHook();
    registerKindItemCommands();
}
