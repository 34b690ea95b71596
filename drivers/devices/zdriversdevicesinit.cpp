#include "drivers/devices/zdriversdevicesinit.h"

void initDriversDevices()
{
    installZetaDeviceSource();
    installZetaCardsPart();
    registerCentralControlHook();
}
