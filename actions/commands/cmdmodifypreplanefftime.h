#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Preplan {

// Sets a pre-plan's cut-in and cut-out durations (ms), and those of its clones.
class ZV_EXPORT ModifyPrePlanEffTime : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 309;
    int type() const override { return TypeId; }

    ModifyPrePlanEffTime(const QString &preplanGuid, qint64 inDuration, qint64 outDuration);
    explicit ModifyPrePlanEffTime(const ZDataPack &pack);

    // Durations outside 32 bits are clamped; message 1708 for the pre-plan itself only.
    void redo() override;

private:
    QString m_preplanGuid;
    qint64 m_in = 0;
    qint64 m_out = 0;
};

} // namespace Preplan
} // namespace CmdImpl
