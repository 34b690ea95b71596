#pragma once

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Binds a keyboard shortcut (key-sequence text; empty removes it) to a pre-plan.
class ZV_EXPORT BindMainKV : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 305;
    int type() const override { return TypeId; }

    BindMainKV(ZPrePlanMediaItem *preplan, const QString &shortcut);
    explicit BindMainKV(const ZDataPack &pack);

    // A key in use elsewhere is not bound; run directly, the user is told who holds it ("提示").
    // Main thread.
    void redo() override;
    // Writes a debug line only.
    void undo() override;

private:
    ZPrePlanMediaItem *m_preplan = nullptr;
    QString m_shortcut;
};

} // namespace Preplan
} // namespace CmdImpl
