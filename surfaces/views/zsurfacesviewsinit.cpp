#include "surfaces/views/zsurfacesviewsinit.h"

void initSurfacesViews()
{
    installNdiSendPanel();
    registerToolBarExitHook();
}
