#include "actions/commands/cmdpreplaninsert.h"

#include "model/media/st_preplanmediastru.h"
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
    readFields(*this);
}

void Insert::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    QList<ZProgramItem *> opened;
    setResult(QVariant::fromValue(opened));
    ZPrePlanMediaItem *preplan = m_preplan;
    ZStageItem *stage = m_stage;
    if (!preplan || !stage || !registry->isAlive(preplan) || !registry->isAlive(stage))
        return;
    const st_PreplanMediaStru *record = preplan->preplanRecord();
    if (!record)
        return;
    // A stage without a program has no time line to start from
    ZProgramItem *shown = stage->firstProgram();
    ZTimeLine *timeLine = shown ? shown->timeLine() : nullptr;
    const int offset = timeLine ? qMax(0, programPointTime(timeLine)) : -1;
    for (const ZDataPack &stored : record->programs.children()) {
        // A copy: the offset belongs to this opening, not to the stored pre-plan
        ZDataPack pack = st_PreplanMediaStru::programCopy(stored, preplan->guid(), {});
        if (!pack.value(QStringLiteral("bIsZeta"), false).toBool() && offset >= 0)
            pack.setValue(QStringLiteral("insertOffset"), offset);
        ZProgramItem *program = ZProgramManager::instance()->createProgram(pack);
        if (!program)
            continue;
        program->setInvokeType(1);
        program->createProgCoreObj();
        program->open(stage, true, false);
        opened.append(program);
    }
    setResult(QVariant::fromValue(opened));
}

} // namespace Preplan
} // namespace CmdImpl
