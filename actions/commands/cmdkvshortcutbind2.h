#pragma once

#include "actions/commands/cmdkvshortcutbind.h"

namespace CmdImpl {
namespace Preplan {

// KVShortCutBind as the output echo panel sends it: the same body under its own id.
class ZV_EXPORT KVShortCutBind2 : public KVShortCutBind
{
    ZV_COMMAND(KVShortCutBind2, 320)

public:
    using KVShortCutBind::KVShortCutBind;
};

} // namespace Preplan
} // namespace CmdImpl
