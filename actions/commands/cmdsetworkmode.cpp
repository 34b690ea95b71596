#include "actions/commands/cmdsetworkmode.h"

#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/project/document/zprojectmanager.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

namespace CmdImpl {
namespace GlobalCtrl {

SetWorkMode::SetWorkMode(bool realMode, bool force) : m_real(realMode), m_force(force)
{
    writeFields(*this);
}

SetWorkMode::SetWorkMode(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

bool SetWorkMode::canExecute()
{
    return ZProjectManager::instance()->projectState() == ZProjectManager::Opened && ZCMD::ZCommandAction::canExecute();
}

void SetWorkMode::redo()
{
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigBool(QStringLiteral("RealMode")) == m_real && !m_force)
        return;
    config->setConfigValue(QStringLiteral("RealMode"), m_real);
    const bool zeta = config->getConfigBool(QStringLiteral("ZetaMode"));
    const QString id = zeta ? (m_real ? ZStageIds::ZetaOutputStage : ZStageIds::ZetaPreeditStage)
                            : (m_real ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
    ZStageManager *stages = ZStageManager::instance();
    if (ZStageItem *stage = stages->findStage(id))
        stages->setCurrentStage(stage);
    zmsg::post<ZMsg::WorkModeSwitched>(nullptr, m_real, false);
}

} // namespace GlobalCtrl
} // namespace CmdImpl
