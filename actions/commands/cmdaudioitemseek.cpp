#include "actions/commands/cmdaudioitemseek.h"

#include "model/audio/zaudioplaymanager.h"

namespace CmdImpl {
namespace AudioPlay {

AudioItemSeek::AudioItemSeek(const QString &guid, int progress) : m_guid(guid), m_progress(progress)
{
    writeFields(*this);
}

AudioItemSeek::AudioItemSeek(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AudioItemSeek::redo()
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    const int position = manager->positionOf(m_guid);
    if (position < 0)
        return;
    if (position != manager->playingIndex())
        manager->playAudio(position);
    manager->seekAudio(m_progress);
}

} // namespace AudioPlay
} // namespace CmdImpl
