#include "actions/commands/cmdaudioresetplayedstate.h"

#include "model/audio/zaudioplaymanager.h"

namespace CmdImpl {
namespace AudioPlay {

AudioResetPlayedState::AudioResetPlayedState() = default;

AudioResetPlayedState::AudioResetPlayedState(const ZDataPack &pack) : ZCMD::ZCommandAction(pack) {}

void AudioResetPlayedState::redo()
{
    ZAudioPlayManager::instance()->resetPlayedState();
}

} // namespace AudioPlay
} // namespace CmdImpl
