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

QObject *ZProgramManager::programOfCore(void *engineProgram) const
{
    if (!m_container || !engineProgram)
        return nullptr;
    return m_container->programOfCore(static_cast<IZorvaneProgram *>(engineProgram));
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
