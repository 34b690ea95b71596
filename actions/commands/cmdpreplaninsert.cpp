#include "actions/commands/cmdpreplaninsert.h"

#include "model/media/st_preplanmediastru.h"
#include "base/core/zcommandpacks.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/show/iprogramtimeline.h"

namespace CmdImpl {
namespace Preplan {

Insert::Insert(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    m_preplan = dynamic_cast<ZPrePlanMediaItem *>(registry->find(readArg(0).toString()));
    m_stage = dynamic_cast<ZStageItem *>(registry->find(readArg(1).toString()));
    m_guidMap = ZCMD::readStringMap(pack, 2);
}

void Insert::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    QList<ZProgramItem *> opened;
    setResult(QVariant::fromValue(opened));
    if (!m_preplan || !m_stage || !registry->isAlive(m_preplan) || !registry->isAlive(m_stage))
        return;
    const st_PreplanMediaStru *record = m_preplan->preplanRecord();
    if (!record)
        return;
    // A stage without a program has no time line to start from
    ZProgramItem *shown = m_stage->firstProgram();
    ZTimeLine *timeLine = shown ? shown->timeLine() : nullptr;
    const int offset = timeLine ? qMax(0, programPointTime(timeLine)) : -1;
    for (const ZDataPack &stored : record->programs.children()) {
        // A copy: the offset belongs to this opening, not to the stored pre-plan
        ZDataPack pack = st_PreplanMediaStru::programCopy(stored, m_preplan->guid(), {});
        if (!pack.value(QStringLiteral("bIsZeta"), false).toBool() && offset >= 0)
            pack.setValue(QStringLiteral("insertOffset"), offset);
        ZProgramItem *program = ZProgramManager::instance()->createProgram(pack);
        if (!program)
            continue;
        program->setInvokeType(1);
        program->createProgCoreObj();
        program->open(m_stage, true, false);
        opened.append(program);
    }
    setResult(QVariant::fromValue(opened));
}

} // namespace Preplan
} // namespace CmdImpl
