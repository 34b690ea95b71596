#pragma once

// Registers the commands' factories by type id, the sound list's command runners and the makers
// of the commands the stages, the monitor set and the pre-plan cacher run.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initActionsCommands();

// The parts of it, each defined beside what it registers; the commands' registration is made
// from their declarations (scripts/command_registry.py).
void registerActionsCommands();
void installAudioPlayRunners();
void installModelCommandMakers();
