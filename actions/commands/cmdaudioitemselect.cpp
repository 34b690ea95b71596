#include "actions/commands/cmdaudioitemselect.h"

#include "model/audio/zaudioplaymanager.h"

namespace CmdImpl {
namespace AudioPlay {

AudioItemSelect::AudioItemSelect(const QString &guid) : m_guid(guid)
{
    writeFields(*this);
}

AudioItemSelect::AudioItemSelect(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AudioItemSelect::redo()
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    const int position = manager->positionOf(m_guid);
    if (position >= 0)
        manager->playAudio(position);
}

} // namespace AudioPlay
} // namespace CmdImpl
