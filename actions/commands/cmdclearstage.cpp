#include "actions/commands/cmdclearstage.h"

#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"

namespace CmdImpl {
namespace Canvas {

ClearStage::ClearStage(const QString &stageGuid, bool force) : m_stageGuid(stageGuid), m_force(force)
{
    writeArg(0, m_stageGuid);
    writeArg(1, m_force);
}

ClearStage::ClearStage(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_stageGuid);
    readArg(1, m_force);
}

void ClearStage::redo()
{
    // Only the named stage: clearing the current one instead would empty what the sender never meant
    auto *stage = dynamic_cast<ZStageItem *>(ZSafeObjectRegistry::instance()->find(m_stageGuid));
    if (!stage)
        return;
    m_stage = stage;
    for (ZProgramItem *program : stage->programList())
        m_kept += program->clearContent(false, m_force);
}

} // namespace Canvas
} // namespace CmdImpl
