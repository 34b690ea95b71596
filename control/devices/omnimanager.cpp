#include "omnimanager.h"

OmniManager::OmniManager()
{
    autoRelease = true;
}
