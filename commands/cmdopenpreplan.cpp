#include "cmdopenpreplan.h"

#include "st_preplanmediastru.h"
#include "zdatapack.h"
#include "zmediamanager.h"
#include "zpreplanmediaitem.h"
#include "zprogramitem.h"
#include "zprogrammanager.h"
#include "zsafeobjectregistry.h"
#include "zshowengine.h"
#include "zstageitem.h"
#include "zstageobjects.h"


namespace CmdImpl {
namespace UserCommand {

OpenPreplan::OpenPreplan(const QString &preplanGuid, const QString &programGuid,
                         const QMap<QString, QString> &guidMap, const QString &stageGuid, bool play)
    : ZCMD::ZCommandAction(), m_preplan(preplanGuid), m_program(programGuid), m_guidMap(guidMap),
      m_stage(stageGuid), m_play(play)
{
}

bool OpenPreplan::canExecute()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    return dynamic_cast<ZPrePlanMediaItem *>(registry->find(m_preplan)) &&
           dynamic_cast<ZStageItem *>(registry->find(m_stage));
}

void OpenPreplan::redo()
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(registry->find(m_preplan));
    auto *stage = dynamic_cast<ZStageItem *>(registry->find(m_stage));
    if (!preplan || !stage)
        return setResult(QString());
    const ZDataPack stored = st_PreplanMediaStru::storedProgramPack(preplan, isZetaStageObject(stage) ? 1 : 0);
    if (!stored.isValid())
        return setResult(QString());
    const ZDataPack pack = st_PreplanMediaStru::programCopy(stored, preplan->guid(), m_guidMap, m_program);
    ZProgramItem *program = ZProgramManager::instance()->createProgram(pack);
    if (!program)
        return setResult(QString());
    program->setFromPreplan(preplan);
    program->setInvokeType(m_invokeType);
    if (isRealStageObject(stage))
        ZMediaManager::instance()->setCurrentItem(preplan);
    program->createProgCoreObj();
    program->open(stage, true, false);
    if (m_play)
        program->play(ZShowEngine::correctClock(2));
    program->setProgramPlaying(m_play);
    return setResult(program->guid());
}

} // namespace UserCommand
} // namespace CmdImpl
