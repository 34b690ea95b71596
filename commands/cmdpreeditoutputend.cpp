#include "cmdpreeditoutputend.h"

#include "zcommandfactory.h"
#include "zmsgengine.h"
#include "zprogramitem.h"
#include "zprogrammanager.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "zstageobjects.h"

namespace CmdImpl {
namespace Canvas {

namespace {
const ZCMD::ZCommandRegistration<PreeditOutputEnd> preeditEndRegistration(PreeditOutputEnd::TypeId);
}

PreeditOutputEnd::PreeditOutputEnd(qint64 time) : m_time(time)
{
    writeArg(0, m_time);
}

PreeditOutputEnd::PreeditOutputEnd(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_time);
}

void PreeditOutputEnd::redo()
{
    ZStageManager *stages = ZStageManager::instance();
    ZProgramManager *manager = ZProgramManager::instance();
    int removed = 0;
    for (const QString &id : {ZStageIds::OutputStage, ZStageIds::ZetaOutputStage}) {
        ZStageItem *stage = stages->findStage(id);
        if (!stage)
            continue;
        // The cut: outgoing programs leave, incoming ones stay as the stage's programs.
        for (ZProgramItem *program : stage->programList()) {
            if (program->switchFlag() == 2) {
                if (manager->removeProgram(program))
                    ++removed;
            } else if (program->switchFlag() == 1) {
                program->setSwitchFlag(0);
            }
        }
    }
    ZMsgEngine::instance()->postData(2108, nullptr, false);
    ZStageItem *current = stages->currentStage();
    if (current && isRealStageObject(current))
        ZMsgEngine::instance()->postMessage(1016, static_cast<QObject *>(current->mainProgram()), true);
    return setResult(removed);
}

} // namespace Canvas
} // namespace CmdImpl
