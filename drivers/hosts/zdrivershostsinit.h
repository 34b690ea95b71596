#pragma once

// Registers the host link over the network and the peers' request handlers.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initDriversHosts();

// The parts of it, each defined beside what it registers.
void installSdHostLink();
void registerRelationRequest();
void registerTransferRequests();
void registerInnerPointerRequests();
