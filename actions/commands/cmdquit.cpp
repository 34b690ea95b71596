#include "actions/commands/cmdquit.h"


namespace CmdImpl {
namespace GlobalCtrl {

Quit::Quit(const ZDataPack &pack) : ZCMD::ZCommandAction(pack) {}

} // namespace GlobalCtrl
} // namespace CmdImpl
