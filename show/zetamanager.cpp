#include "zetamanager.h"

#include "zetafunc.h"

ZetaManager::ZetaManager() : m_func(CreateZetaFunc())
{
    autoRelease = true;
}

ZetaManager::~ZetaManager()
{
    if (m_func)
        m_func->release();
}
