#pragma once

#include "base/core/zglobalinitializer.h"

// Registers the media kinds (each its ZMediaKindInfo: names, pictures, flags, creators), the play
// list maker, the art text start-up hook and the kinds' commands.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initKindsItems();

// The parts of it, each defined beside what it registers.
void registerSubtitleKind();
void registerScreenShotKind();
void registerDeviceKind();
ZGlobalInitializer::FileItemCreator deviceFileItemCreator();
void registerHttpKind();
void installPlayListMakerPart();
void registerPlayListKind();
void registerCountDownKinds();
ZGlobalInitializer::FileItemCreator countDownFileItemCreator();
void registerTableKind();
void registerClockKind();
void registerSimulateClockKind();
void registerWeatherKind();
void registerBoxBodyKind();
void registerSOFramesKind();
void registerLotteryKind();
void registerColorfulWordKind();
void registerSwitchAnimationsHook();
void registerKindItemCommands();
