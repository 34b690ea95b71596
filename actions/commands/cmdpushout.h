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
public:
    static constexpr int TypeId = 307;
    int type() const override { return TypeId; }

    PushOut(ZPrePlanMediaItem *preplan, bool play, qint64 time);
    // Play defaults to true and the time to -1 when the pack lacks them.
    explicit PushOut(const ZDataPack &pack);

    // Without a pre-plan, or one without open programs, ends the switch at once. Main thread; the
    // end comes when the cut has finished.
    void redo() override;

    ZPrePlanMediaItem *preplan() const { return m_preplan; }
    bool play() const { return m_play; }
    qint64 time() const { return m_time; }

protected:
    int attributes() const override { return 0x07; }

private:
    ZPrePlanMediaItem *m_preplan = nullptr;
    bool m_play = true;
    qint64 m_time = -1;
};

} // namespace Preplan
} // namespace CmdImpl
