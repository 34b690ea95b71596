#include "actions/commands/cmdaudioglobalmuteset.h"

#include "model/audio/zaudioplaymanager.h"

namespace CmdImpl {
namespace AudioPlay {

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
