#pragma once

// Attaches the media kinds' settings dialogs to their descriptors.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initSurfacesMediaPanels();
