#pragma once

#include "base/core/zglobalinitializer.h"

// Gives the media model's kinds the show's program file items (single file, virtual).
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initModelShow();

// The parts of it, each defined beside what it registers.
void registerSingleFileItem();
void registerVirtualFileItem();
// The file items of kinds registered above the show.
ZGlobalInitializer::FileItemCreator officeFileItemCreator();
ZGlobalInitializer::FileItemCreator lotteryFileItemCreator();
