#include "cmdpreeditoutputbegin.h"

#include "zpreplanmediaitem.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zprogrammanager.h"
#include "zsafeobjectregistry.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "zstageobjects.h"

namespace CmdImpl {
namespace Canvas {

PreeditOutputBegin::PreeditOutputBegin(const QStringList &newGuids)
    : ZCMD::ZCommandAction(), m_newGuids(newGuids)
{
    ZStageItem *stage = ZStageManager::instance()->findStage(ZStageIds::PreeditStage);
    if (!stage)
        return;
    for (ZProgramItem *program : stage->programList()) {
        if (ZPrePlanMediaItem *preplan = program->fromPreplan())
            m_guidMap.insert(preplan->guid(),
                             newGuids.isEmpty() ? ZSafeObjectRegistry::createGuid() : newGuids.first());
        m_guidMap.insert(program->guid(), ZSafeObjectRegistry::createGuid());
        for (const ZProgramItem::LayerPtr &layer : program->getLayers()) {
            m_guidMap.insert(layer->guid(), ZSafeObjectRegistry::createGuid());
            for (const auto &file : layer->files()) {
                m_guidMap.insert(file->guid(), ZSafeObjectRegistry::createGuid());
                const QString clone = file->cloneID();
                if (clone != ZProgramFileItemBase::NullCloneId && !m_guidMap.contains(clone))
                    m_guidMap.insert(clone, ZSafeObjectRegistry::createGuid());
            }
        }
    }
}

void PreeditOutputBegin::redo()
{
    m_result = ZProgramManager::instance()->copyPreeditToOutput(m_guidMap);
    return setResult(m_result);
}

} // namespace Canvas
} // namespace CmdImpl
