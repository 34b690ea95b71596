#pragma once

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Binds a keyboard shortcut (key-sequence text; empty removes it) to a pre-plan.
class ZV_EXPORT BindMainKV : public ZCMD::ZCommandAction
{
    ZV_COMMAND(BindMainKV, 305)

public:
    BindMainKV(ZPrePlanMediaItem *preplan, const QString &shortcut);
    explicit BindMainKV(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &BindMainKV::m_preplan), ZCMD::arg(1, &BindMainKV::m_shortcut));
    }

    // A key in use elsewhere is not bound; run directly, the user is told who holds it ("提示").
    // Main thread.
    void redo() override;
    // Writes a debug line only.
    void undo() override;

private:
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
    QString m_shortcut;
};

} // namespace Preplan
} // namespace CmdImpl
