#include "drivers/remote/zdriversremoteinit.h"

void initDriversRemote()
{
    followPrePlanUse();
}
