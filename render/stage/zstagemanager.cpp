#include "zstagemanager.h"

ZStageManager::ZStageManager()
{
    autoRelease = true;
}
