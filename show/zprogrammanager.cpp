#include "zprogrammanager.h"

ZProgramManager::ZProgramManager()
{
    autoRelease = true;
}

QObject *ZProgramManager::programOfCore(void *engineProgram) const
{
    Q_UNUSED(engineProgram)
    return nullptr;
}
