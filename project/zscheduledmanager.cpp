#include "zscheduledmanager.h"

ZScheduledManager::ZScheduledManager()
{
    autoRelease = true;
}
