#include "zmonitormanager.h"

ZMonitorManager::ZMonitorManager()
{
    autoRelease = true;
}

ZMonitorManager *MonitorManagerGetter()
{
    return ZMonitorManager::instance();
}
