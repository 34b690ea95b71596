#include "actions/commands/cmdaudioglobalmuteset.h"

#include "model/audio/zaudioplaymanager.h"
#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace AudioPlay {

namespace {
const ZCMD::ZCommandRegistration<AudioGlobalMuteSet> audioGlobalMuteRegistration(AudioGlobalMuteSet::TypeId);
}

AudioGlobalMuteSet::AudioGlobalMuteSet(bool mute) : m_mute(mute)
{
    writeArg(0, m_mute);
}

AudioGlobalMuteSet::AudioGlobalMuteSet(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_mute);
}

void AudioGlobalMuteSet::redo()
{
    ZAudioPlayManager::instance()->setGlobalMute(m_mute);
}

} // namespace AudioPlay
} // namespace CmdImpl
