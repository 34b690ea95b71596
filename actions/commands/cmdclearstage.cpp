#include "actions/commands/cmdclearstage.h"

#include "model/show/zprogramitem.h"
#include "model/stage/zstageitem.h"

namespace CmdImpl {
namespace Canvas {

ClearStage::ClearStage(const QString &stageGuid, bool force)
    : m_stage(ZCMD::ZObjectRef<ZStageItem>::fromGuid(stageGuid)), m_force(force)
{
    writeFields(*this);
}

ClearStage::ClearStage(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

ZStageItem *ClearStage::stage() const
{
    return m_stage;
}

void ClearStage::redo()
{
    // Only the named stage: clearing the current one instead would empty what the sender never meant
    ZStageItem *stage = m_stage;
    if (!stage)
        return;
    for (ZProgramItem *program : stage->programList())
        m_kept += program->clearContent(false, m_force);
}

} // namespace Canvas
} // namespace CmdImpl
