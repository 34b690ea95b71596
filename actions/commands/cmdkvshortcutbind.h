#pragma once

#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Gives a pre-plan the main-KV key of a number ("Alt+1" for 0 ..), taking it from the pre-plan
// that held it; a number without a key clears the pre-plan's main-KV key. Built by the media
// container.
class ZV_EXPORT KVShortCutBind : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 319;
    int type() const override { return TypeId; }

    KVShortCutBind(ZPrePlanMediaItem *preplan, int number);
    explicit KVShortCutBind(const ZDataPack &pack);

    // Posts 1707 in every case the pre-plan exists. Main thread.
    void redo() override;

private:
    ZPrePlanMediaItem *m_preplan = nullptr;
    int m_number = -1;
};

} // namespace Preplan
} // namespace CmdImpl
