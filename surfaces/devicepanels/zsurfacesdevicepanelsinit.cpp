#include "surfaces/devicepanels/zsurfacesdevicepanelsinit.h"

void initSurfacesDevicePanels()
{
    installCentralCtrlPage();
    installOmniPage();
}
