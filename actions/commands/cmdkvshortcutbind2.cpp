#include "actions/commands/cmdkvshortcutbind2.h"


namespace CmdImpl {
namespace Preplan {

} // namespace Preplan
} // namespace CmdImpl
