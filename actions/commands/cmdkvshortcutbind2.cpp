#include "actions/commands/cmdkvshortcutbind2.h"

#include "base/core/zcommandfactory.h"

namespace CmdImpl {
namespace Preplan {

namespace {
const ZCMD::ZCommandRegistration<KVShortCutBind2> kvShortCutBind2Registration(KVShortCutBind2::TypeId);
} // namespace

} // namespace Preplan
} // namespace CmdImpl
