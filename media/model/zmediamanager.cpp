#include "zmediamanager.h"

ZMediaManager::ZMediaManager()
{
    autoRelease = true;
}
