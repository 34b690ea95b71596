#include "surfaces/views/zsurfacesviewsinit.h"

void initSurfacesViews()
{
    installNdiSendPanel();
    installOutputWindow();
    installMarkScreen();
    registerToolBarExitHook();
}
