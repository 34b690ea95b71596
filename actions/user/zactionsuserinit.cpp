#include "actions/user/zactionsuserinit.h"

void initActionsUser()
{
    installUserCaller();
    registerUserRequestHandlers();
    connectFileFlows();
    installProgramFlowsPart();
    installMediaFlows();
    installPrePlanFlows();
}
