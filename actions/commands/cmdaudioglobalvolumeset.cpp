#include "actions/commands/cmdaudioglobalvolumeset.h"

#include "model/audio/zaudioplaymanager.h"

namespace CmdImpl {
namespace AudioPlay {

AudioGlobalVolumeSet::AudioGlobalVolumeSet(int volume) : m_volume(volume)
{
    writeArg(0, m_volume);
}

AudioGlobalVolumeSet::AudioGlobalVolumeSet(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_volume);
}

void AudioGlobalVolumeSet::redo()
{
    ZAudioPlayManager::instance()->setGlobalVolume(m_volume);
}

} // namespace AudioPlay
} // namespace CmdImpl
