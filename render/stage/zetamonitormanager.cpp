#include "zetamonitormanager.h"

ZetaMonitorManager::ZetaMonitorManager()
{
    autoRelease = true;
}
