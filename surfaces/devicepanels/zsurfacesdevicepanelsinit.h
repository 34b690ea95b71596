#pragma once

// Registers the device pages that the managers of drivers/devices open through hooks: the
// central-control configuration page and the Omni dialog's body.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initSurfacesDevicePanels();

// The parts of it, each defined beside what it registers.
void installCentralCtrlPage();
void installOmniPage();
