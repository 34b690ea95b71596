#pragma once

// Registers the office and web page kinds, the office server's start and exit hooks and their
// commands.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initKindsBridge();

// The parts of it, each defined beside what it registers.
void registerOfficeKinds();
void registerBrowserKind();
void registerOfficeServerHooks();
void registerBridgeCommands();
