#include "actions/commands/cmdaudioglobalvolumeset.h"

#include "model/audio/zaudioplaymanager.h"

namespace CmdImpl {
namespace AudioPlay {

AudioGlobalVolumeSet::AudioGlobalVolumeSet(int volume) : m_volume(volume)
{
    writeFields(*this);
}

AudioGlobalVolumeSet::AudioGlobalVolumeSet(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AudioGlobalVolumeSet::redo()
{
    ZAudioPlayManager::instance()->setGlobalVolume(m_volume);
}

} // namespace AudioPlay
} // namespace CmdImpl
