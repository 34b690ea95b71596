#include "actions/commands/cmdquit.h"

#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace GlobalCtrl {

namespace {
const ZCMD::ZCommandRegistration<Quit> quitRegistration(Quit::TypeId);
}

Quit::Quit(const ZDataPack &pack) : ZCMD::ZCommandAction(pack) {}

} // namespace GlobalCtrl
} // namespace CmdImpl
