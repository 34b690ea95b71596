#pragma once

// Registers the devices' interfaces: the Zeta device and cards, the central control's menu hook.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initDriversDevices();

// The parts of it, each defined beside what it registers.
void installZetaDeviceSource();
void installZetaCardsPart();
void registerCentralControlHook();
