#pragma once

#include "base/core/zcommandaction.h"

class ZMediaItemBase;
class ZOfficeMedia;

namespace CmdImpl {
namespace Media {

// Applies automatic page turning and the inverted flag to a Word or PDF item. Runs only where the
// item exists as a Word or PDF item.
class ZV_EXPORT WordSetting : public ZCMD::ZCommandAction
{
    ZV_COMMAND(WordSetting, 234)

public:
    WordSetting(ZMediaItemBase *item, bool autoTurn, int intervalMs, bool inverted);
    explicit WordSetting(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = WordSetting;
        return ZCMD::fieldList(ZCMD::target(0, &C::m_item), ZCMD::arg(1, &C::m_autoTurn), ZCMD::arg(2, &C::m_interval),
                               ZCMD::arg(3, &C::m_inverted));
    }

    void redo() override;

private:
    ZCMD::ZObjectRef<ZOfficeMedia> m_item;
    bool m_autoTurn = false;
    int m_interval = 0;
    bool m_inverted = false;
};

} // namespace Media
} // namespace CmdImpl
