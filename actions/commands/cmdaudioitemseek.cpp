#include "actions/commands/cmdaudioitemseek.h"

#include "model/audio/zaudioplaymanager.h"

namespace CmdImpl {
namespace AudioPlay {

AudioItemSeek::AudioItemSeek(const QString &guid, int progress) : m_guid(guid), m_progress(progress)
{
    writeArg(0, m_guid);
    writeArg(1, m_progress);
}

AudioItemSeek::AudioItemSeek(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    readArg(1, m_progress);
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
