#pragma once

#include "zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// A time-code setting of one pre-plan: a switch and a 64-bit value, applied by the subclass,
// then message 1708 for the pre-plan.
class ZV_EXPORT PrePlanTimeCodeSetting : public ZCMD::ZCommandAction
{
public:
    // The pre-plan is resolved when the command is tested.
    PrePlanTimeCodeSetting(ZPrePlanMediaItem *preplan, bool flag, qint64 value);
    // Resolves the pre-plan at once; null when the GUID names none here.
    explicit PrePlanTimeCodeSetting(const ZDataPack &pack);

    void redo() override;

protected:
    virtual void apply(ZPrePlanMediaItem *preplan, bool flag, qint64 value) = 0;

private:
    ZPrePlanMediaItem *m_preplan = nullptr;
    bool m_flag = false;
    qint64 m_value = 0;
};

} // namespace Preplan
} // namespace CmdImpl
