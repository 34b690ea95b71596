#pragma once

// Registers the time line's effect kinds, its makers and hooks for the show and the title bar's
// time-line menu.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initSurfacesTimeline();

// The parts of it, each defined beside what it registers.
void registerTimeEffectKinds();
void installFileTimeEffectHooks();
void installTimeLineMaker();
void installTimeLineMenuHooksPart();
