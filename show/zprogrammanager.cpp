#include "zprogrammanager.h"

#include "iprogramcontainer.h"
#include "st_programfileinfostru.h"
#include "zdatapack.h"
#include "zmsgengine.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"

ZProgramManager::ZProgramManager()
{
    autoRelease = true;
}

QList<ZProgramItem *> ZProgramManager::programs() const
{
    return m_container ? m_container->programs() : QList<ZProgramItem *>();
}

ZProgramItem *ZProgramManager::createProgram(const ZDataPack &pack)
{
    return m_container ? m_container->createProgram(pack) : nullptr;
}

bool ZProgramManager::removeProgram(ZProgramItem *program)
{
    return m_container && program && m_container->removeProgram(program);
}

void ZProgramManager::setContainer(IProgramContainer *container)
{
    QMutexLocker lock(&m_mutex);
    m_container = container;
}

void ZProgramManager::setProgramContainer(const ProgramContainer &lookup)
{
    QMutexLocker lock(&m_mutex);
    m_lookup = lookup;
}

QObject *ZProgramManager::programOfCore(IZorvaneProgram *engineProgram) const
{
    IProgramContainer *container = nullptr;
    ProgramContainer lookup;
    {
        QMutexLocker lock(&m_mutex);
        container = m_container;
        lookup = m_lookup;
    }
    if (!engineProgram)
        return nullptr;
    if (container)
        return static_cast<QObject *>(container->programOfCore(engineProgram));
    return lookup ? lookup(engineProgram) : nullptr;
}

ZProgramFileItemBase *ZProgramManager::createFileItemFromPack(const ZDataPack &pack, IZorvaneMedia *core,
                                                              ZProgramLayerItem *layer, bool flag, bool place)
{
    if (!m_container)
        return nullptr;
    st_ProgramFileInfoStru record;
    record.unpack(pack);
    return m_container->createFileItemFromRecord(pack, record, core, layer, flag, place);
}

void ZProgramManager::setCurSelectFile(ZProgramFileItemBase *file)
{
    if (file == m_selectedFile)
        return;
    m_selectedFile = file;
    ZMsgEngine::instance()->postMessage(1289, static_cast<QObject *>(file), false);
}
