#pragma once

#include "actions/commands/cmdkvshortcutbind.h"

namespace CmdImpl {
namespace Preplan {

// KVShortCutBind as the output echo panel sends it: the same body under its own id.
class ZV_EXPORT KVShortCutBind2 : public KVShortCutBind
{
public:
    static constexpr int TypeId = 320;
    int type() const override { return TypeId; }

    using KVShortCutBind::KVShortCutBind;
};

} // namespace Preplan
} // namespace CmdImpl
