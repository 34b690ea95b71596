#include "kinds/items/zkindsitemsinit.h"

void initKindsItems()
{
    registerSubtitleKind();
    registerScreenShotKind();
    registerDeviceKind();
    registerHttpKind();
    installPlayListMakerPart();
    registerPlayListKind();
    registerCountDownKinds();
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
