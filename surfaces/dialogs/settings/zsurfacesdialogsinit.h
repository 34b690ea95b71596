#pragma once

// Registers the dialogs' bodies and prompts that lower layers show through hooks.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initSurfacesDialogs();

// The parts of it, each defined beside what it registers.
void installPictureProgress();
void installProjectTransferPage();
void installComList();
void installPushStreamForm();
void installPasswordPrompt();
void installScheduledTaskDialog();
