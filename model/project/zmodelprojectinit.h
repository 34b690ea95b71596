#pragma once

#include "model/project/preplan/zmodelpreplaninit.h"

// Registers the project's interfaces: the command gate, the project status and the pre-plan
// library.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initModelProject();

// The parts of it, each defined beside what it registers.
void installProjectCommandGate();
