#include "actions/commands/cmdsetvolume.h"

#include "actions/commands/cmdsetmute.h"
#include "model/show/zaudiomixermanager.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace GlobalCtrl {

SetVolume::SetVolume(int volume) : m_volume(qBound(0, volume, 100))
{
    writeFields(*this);
}

SetVolume::SetVolume(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetVolume::redo()
{
    // A received value is clamped here too
    const int volume = qBound(0, m_volume, 100);
    ZAudioMixerManager::instance()->applyVolume(volume);
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("Volume"), volume);
    const bool mute = config->getConfigBool(QStringLiteral("Mute"));
    if ((volume != 0) == mute)
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new SetMute(!mute)));
    zmsg::post<ZMsg::VolumeChanged>(nullptr);
}

} // namespace GlobalCtrl
} // namespace CmdImpl
