#pragma once

// Registers the stages' interfaces: the stage directory and the media outputs.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initModelStage();

// The parts of it, each defined beside what it registers.
void installStageDirectoryPart();
void installMediaOutputsPart();
