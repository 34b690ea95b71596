#include "cmdpreeditoutputend.h"

#include "zmsgengine.h"
#include "zprogramitem.h"
#include "zprogrammanager.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "zstageobjects.h"

namespace CmdImpl {
namespace Canvas {

PreeditOutputEnd::PreeditOutputEnd(qint64 time) : ZCMD::ZCommandAction(), m_time(time) {}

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
