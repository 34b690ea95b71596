#include "cmdclearstage.h"

#include "zprogramitem.h"
#include "zsafeobjectregistry.h"
#include "zstageitem.h"
#include "zstagemanager.h"

namespace CmdImpl {
namespace Canvas {

ClearStage::ClearStage(const QString &stageGuid, bool force)
    : ZCMD::ZCommandAction(), m_stage(stageGuid), m_force(force)
{
}

void ClearStage::redo()
{
    ZStageManager *stages = ZStageManager::instance();
    ZStageItem *stage = stages->findStage(m_stage);
    if (!stage)
        stage = stages->currentStage();
    if (!stage)
        return setResult(0);
    const QList<ZProgramItem *> programs = stage->programList();
    for (ZProgramItem *program : programs)
        program->clearContent(false, m_force);
    return setResult(int(programs.size()));
}

} // namespace Canvas
} // namespace CmdImpl
