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
    ZV_COMMAND(KVShortCutBind, 319)

public:
    KVShortCutBind(ZPrePlanMediaItem *preplan, int number);
    explicit KVShortCutBind(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &KVShortCutBind::m_preplan), ZCMD::arg(1, &KVShortCutBind::m_number));
    }

    // Posts 1707 in every case the pre-plan exists. Main thread.
    void redo() override;

private:
    ZCMD::ZObjectRef<ZPrePlanMediaItem> m_preplan;
    int m_number = -1;
};

} // namespace Preplan
} // namespace CmdImpl
