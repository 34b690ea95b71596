#include "zprojectmanager.h"

ZProjectManager::ZProjectManager()
{
    autoRelease = true;
}

bool ZProjectManager::isProjectBusy() const
{
    const int state = m_state.load();
    return state == Opening || state == Closing;
}

bool ZProjectManager::closeProject(bool ask)
{
    Q_UNUSED(ask)
    m_state.store(NoProject);
    return true;
}

bool ZProjectManager::saveProject()
{
    return m_state.load() == Opened;
}
