#pragma once

// Registers the parameter editors of the effects by effect type.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initSurfacesEffectPanels();
