#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Preplan {

// Overwrites a pre-plan's stored programs with a new programs pack and sets how it was made.
class ZV_EXPORT UpdatePrePlan : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 310;
    int type() const override { return TypeId; }

    UpdatePrePlan(const QString &preplanGuid, int createType, const ZDataPack &programs);
    explicit UpdatePrePlan(const ZDataPack &pack);

    // Nothing when the pre-plan is gone; message 1708 from the pre-plan. Main thread.
    void redo() override;
    // Writes a debug line only.
    void undo() override;

protected:
    int attributes() const override { return 0x05; }

private:
    QString m_preplanGuid;
    int m_createType = 0;
    ZDataPack m_programs;
};

} // namespace Preplan
} // namespace CmdImpl
