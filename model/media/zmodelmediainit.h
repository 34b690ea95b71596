#pragma once

// Registers the media kinds of the model: item and record creators of files, pictures, NDI and
// Spout.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initModelMedia();

// The parts of it, each defined beside what it registers.
void registerFileKinds();
void registerNdiKind();
void registerSpoutKind();
