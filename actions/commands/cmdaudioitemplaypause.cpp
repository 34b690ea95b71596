#include "actions/commands/cmdaudioitemplaypause.h"

#include "model/audio/zaudioplaymanager.h"

namespace CmdImpl {
namespace AudioPlay {

AudioItemPlayPause::AudioItemPlayPause(const QString &guid, bool play) : m_guid(guid), m_play(play)
{
    writeFields(*this);
}

AudioItemPlayPause::AudioItemPlayPause(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AudioItemPlayPause::redo()
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    if (manager->positionOf(m_guid) < 0)
        return;
    if (m_play)
        manager->startAudio();
    else
        manager->pauseAudio();
}

} // namespace AudioPlay
} // namespace CmdImpl
