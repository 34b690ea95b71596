#include "zlauncherexports.h"

void *CreateSDClient()
{
    return nullptr;
}

void ReleaseClient(void *client)
{
    (void)client;
}
