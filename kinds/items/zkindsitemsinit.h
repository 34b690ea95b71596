#pragma once

// Registers the media kinds: item, record and file item creators, the play list maker, the art text
// start-up hook and the kinds' commands.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initKindsItems();

// The parts of it, each defined beside what it registers.
void registerSubtitleKind();
void registerScreenShotKind();
void registerDeviceKind();
void registerDeviceFileItem();
void registerHttpKind();
void installPlayListMakerPart();
void registerPlayListFileItem();
void registerCountDownKinds();
void registerCountDownFileItems();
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
