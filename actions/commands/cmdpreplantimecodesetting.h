#pragma once

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// A time-code setting of one pre-plan: a switch and a 64-bit value, applied by the subclass,
// then message 1708 for the pre-plan.
class ZV_EXPORT PrePlanTimeCodeSetting : public ZCMD::ZCommandAction
{
public:
    // The pre-plan travels by GUID and is looked up again when the command runs, so one deleted
    // while the command waited in the queue is skipped.
    PrePlanTimeCodeSetting(ZPrePlanMediaItem *preplan, bool flag, qint64 value);
    explicit PrePlanTimeCodeSetting(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::typedTarget(0, &PrePlanTimeCodeSetting::m_preplan),
                               ZCMD::arg(1, &PrePlanTimeCodeSetting::m_flag),
                               ZCMD::arg(2, &PrePlanTimeCodeSetting::m_value));
    }

    void redo() override;

protected:
    virtual void apply(ZPrePlanMediaItem *preplan, bool flag, qint64 value) = 0;

private:
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
    bool m_flag = false;
    qint64 m_value = 0;
};

} // namespace Preplan
} // namespace CmdImpl
