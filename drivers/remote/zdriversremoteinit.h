#pragma once

// Registers the remote control's observer of the pre-plans in use and every area's requests with
// ZRemoteRequestRegistry. Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initDriversRemote();

// The parts of it, each defined beside what it registers.
void followPrePlanUse();
