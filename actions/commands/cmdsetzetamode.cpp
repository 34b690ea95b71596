#include "actions/commands/cmdsetzetamode.h"

#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogrammanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

namespace CmdImpl {
namespace GlobalCtrl {

SetZetaMode::SetZetaMode(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetZetaMode::redo()
{
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigBool(QStringLiteral("ZetaMode")) == m_zeta && !m_force)
        return;
    config->setConfigValue(QStringLiteral("ZetaMode"), m_zeta);
    const bool real = config->getConfigBool(QStringLiteral("RealMode"));
    const QString id = real ? (m_zeta ? ZStageIds::ZetaOutputStage : ZStageIds::OutputStage)
                            : (m_zeta ? ZStageIds::ZetaPreeditStage : ZStageIds::PreeditStage);
    ZStageManager *stages = ZStageManager::instance();
    if (ZStageItem *stage = stages->findStage(id)) {
        stages->setCurrentStage(stage);
        const QList<ZProgramItem *> programs = stage->programList();
        if (!programs.isEmpty())
            ZProgramManager::instance()->setCurrentProgram(programs.last());
    }
    zmsg::post<ZMsg::ZetaModeChanged>(nullptr, m_zeta, false);
}

} // namespace GlobalCtrl
} // namespace CmdImpl
