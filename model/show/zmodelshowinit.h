#pragma once

// Registers the program file item creators of the show.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initModelShow();

// The parts of it, each defined beside what it registers.
void registerSingleFileItem();
void registerOfficeFileItems();
void registerLotteryFileItem();
void registerVirtualFileItem();
