#pragma once

// Registers the commands' factories by type id and the sound list's command runners.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initActionsCommands();

// The parts of it, each defined beside what it registers; the commands' registration is made
// from their declarations (scripts/command_registry.py).
void registerActionsCommands();
void installAudioPlayRunners();
