#pragma once

// Registers the views' bodies and hooks: the NDI sending panel, the monitors' output window, the
// identification panel, the tool bar's exit step.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initSurfacesViews();

// The parts of it, each defined beside what it registers.
void installNdiSendPanel();
void installOutputWindow();
void installMarkScreen();
void registerToolBarExitHook();
