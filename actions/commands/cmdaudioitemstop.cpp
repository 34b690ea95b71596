#include "actions/commands/cmdaudioitemstop.h"

#include "model/audio/zaudioplaymanager.h"

namespace CmdImpl {
namespace AudioPlay {

AudioItemStop::AudioItemStop(const QString &guid) : m_guid(guid)
{
    writeFields(*this);
}

AudioItemStop::AudioItemStop(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AudioItemStop::redo()
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    if (m_guid != nullGuid()) {
        const int position = manager->positionOf(m_guid);
        if (position >= 0 && position != manager->playingIndex())
            manager->playAudio(position);
    }
    manager->stopAudio();
}

} // namespace AudioPlay
} // namespace CmdImpl
