#include "cmdkvshortcutbind2.h"

#include "zcommandfactory.h"

namespace CmdImpl {
namespace Preplan {

namespace {
const ZCMD::ZCommandRegistration<KVShortCutBind2> kvShortCutBind2Registration(KVShortCutBind2::TypeId);
} // namespace

} // namespace Preplan
} // namespace CmdImpl
