#pragma once

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Second half of a pre-plan switch: cuts the stage of the pre-plan's programs from the leaving
// programs to the entering ones with the pre-plan's cut durations, then ends the switch (1702,
// then 1016) and releases the pre-plan lock the switch held.
class ZV_EXPORT PushOut : public ZCMD::ZCommandAction
{
    ZV_COMMAND(PushOut, 307)

public:
    PushOut(ZPrePlanMediaItem *preplan, bool play, qint64 time);
    // Play defaults to true and the time to -1 when the pack lacks them.
    explicit PushOut(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::typedTarget(0, &PushOut::m_preplan), ZCMD::arg(1, &PushOut::m_play),
                               ZCMD::arg(2, &PushOut::m_time));
    }

    // Without a pre-plan, or one without open programs, ends the switch at once. Main thread; the
    // end comes when the cut has finished.
    void redo() override;

    ZPrePlanMediaItem *preplan() const { return m_preplan; }
    bool play() const { return m_play; }
    qint64 time() const { return m_time; }

protected:
    int attributes() const override { return 0x07; }

private:
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
    bool m_play = true;
    qint64 m_time = -1;
};

} // namespace Preplan
} // namespace CmdImpl
