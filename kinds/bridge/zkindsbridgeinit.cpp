#include "kinds/bridge/zkindsbridgeinit.h"

void initKindsBridge()
{
    registerOfficeKinds();
    registerBrowserKind();
    registerOfficeServerHooks();
    registerBridgeCommands();
}
