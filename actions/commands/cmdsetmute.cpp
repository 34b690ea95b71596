#include "actions/commands/cmdsetmute.h"

#include "base/core/zcommandmanager.h"
#include "model/show/zaudiomixermanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace GlobalCtrl {

SetMute::SetMute(bool mute) : m_mute(mute)
{
    writeFields(*this);
}

SetMute::SetMute(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetMute::redo()
{
    ZAudioMixerManager::instance()->applyMute(m_mute);
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("Mute"), m_mute);
    if (config->getConfigBool(QStringLiteral("RT_BlackOutput")))
        config->setConfigValue(QStringLiteral("RT_MuteQuitBlack"), m_mute);
    zmsg::post<ZMsg::MuteChanged>(nullptr);
}

void SetMute::restoreAfterBlack()
{
    ZConfiger *config = ZConfiger::instance();
    if (!config->getConfigBool(QStringLiteral("BlackNoAudio")))
        return;
    ZCMD::ZCommandPtr step(new SetMute(config->getConfigBool(QStringLiteral("RT_MuteQuitBlack"))));
    step->setFlags(0);
    ZCMD::executeCommand(step);
}

} // namespace GlobalCtrl
} // namespace CmdImpl
