#include "actions/commands/cmdaudioresetplayedstate.h"

#include "model/audio/zaudioplaymanager.h"
#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace AudioPlay {

namespace {
const ZCMD::ZCommandRegistration<AudioResetPlayedState> audioResetPlayedRegistration(AudioResetPlayedState::TypeId);
}

AudioResetPlayedState::AudioResetPlayedState() = default;

AudioResetPlayedState::AudioResetPlayedState(const ZDataPack &pack) : ZCMD::ZCommandAction(pack) {}

void AudioResetPlayedState::redo()
{
    ZAudioPlayManager::instance()->resetPlayedState();
}

} // namespace AudioPlay
} // namespace CmdImpl
