#pragma once

// Registers the media kinds of the model (each its ZMediaKindInfo): files, pictures, sub-programs,
// monitors, pre-plans, virtual items, entrances, effects, NDI and Spout.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initModelMedia();

// The parts of it, each defined beside what it registers.
void registerFileKinds();
void registerNdiKind();
void registerSpoutKind();
void registerEntranceKind();
void registerEffectKind();
