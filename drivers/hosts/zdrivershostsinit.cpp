#include "drivers/hosts/zdrivershostsinit.h"

void initDriversHosts()
{
    installSdHostLink();
    registerRelationRequest();
    registerTransferRequests();
    registerInnerPointerRequests();
}
