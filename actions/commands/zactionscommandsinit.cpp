// Registers the factories of the commands by type id; called from the area's init.
#include "actions/commands/zactionscommandsinit.h"

#include "actions/commands/zsyssetting.h"

void initActionsCommands()
{
    registerActionsCommands();
    installAudioPlayRunners();
    installModelCommandMakers();
}
