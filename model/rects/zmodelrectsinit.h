#pragma once

// Registers the render rectangles' hooks: the owning file's finder and the owner's release.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initModelRects();

// The parts of it, each defined beside what it registers.
void installRectFileFinder();
void installOwnerReleaseHook();
