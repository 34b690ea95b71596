#include "actions/commands/cmdaudioglobalmuteset.h"

#include "model/audio/zaudioplaymanager.h"

namespace CmdImpl {
namespace AudioPlay {

AudioGlobalMuteSet::AudioGlobalMuteSet(bool mute) : m_mute(mute)
{
    writeFields(*this);
}

AudioGlobalMuteSet::AudioGlobalMuteSet(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AudioGlobalMuteSet::redo()
{
    ZAudioPlayManager::instance()->setGlobalMute(m_mute);
}

} // namespace AudioPlay
} // namespace CmdImpl
