#pragma once

// Registers the shell's services: the shortcut keys.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initSurfacesShell();

// The parts of it, each defined beside what it registers.
void installShortcutKeysPart();
