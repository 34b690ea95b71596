#pragma once

// Registers the media commands' factories by type id.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initActionsMedia();

// The media commands' registration, made from their declarations (scripts/command_registry.py)
void registerActionsMedia();
