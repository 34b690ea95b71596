#pragma once

// Registers the operator flows: the user operations, the readiness waits, the request handlers and
// the flows tied to the model's announcements.
// Called once, in layer order, by wireModules (app/approot/zmodules.h). Main thread.
void initActionsUser();

// The parts of it, each defined beside what it registers.
void installUserCaller();
void registerUserRequestHandlers();
void connectFileFlows();
void installProgramFlowsPart();
void installMediaFlows();
void installPrePlanFlows();
