#include "zprogrammanager.h"

ZProgramManager::ZProgramManager()
{
    autoRelease = true;
}

void ZProgramManager::setProgramContainer(const ProgramContainer &container)
{
    QMutexLocker lock(&m_mutex);
    m_container = container;
}

QObject *ZProgramManager::programOfCore(IZorvaneProgram *engineProgram) const
{
    ProgramContainer container;
    {
        QMutexLocker lock(&m_mutex);
        container = m_container;
    }
    return container ? container(engineProgram) : nullptr;
}
