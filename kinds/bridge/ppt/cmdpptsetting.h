#pragma once

#include <QSize>

#include "base/core/zcommandaction.h"

class ZMediaItemBase;
class ZPowerPointMediaItem;

namespace CmdImpl {
namespace Media {

// Applies automatic page turning, the play mode and the slide size to a PowerPoint item. Runs only
// where the item exists as a PowerPoint item.
class ZV_EXPORT PptSetting : public ZCMD::ZCommandAction
{
    ZV_COMMAND(PptSetting, 233)

public:
    PptSetting(ZMediaItemBase *item, bool autoTurn, int intervalMs, int playMode, const QSize &slideSize);
    explicit PptSetting(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = PptSetting;
        return ZCMD::fieldList(ZCMD::target(0, &C::m_item), ZCMD::arg(1, &C::m_autoTurn), ZCMD::arg(2, &C::m_interval),
                               ZCMD::arg(3, &C::m_playMode), ZCMD::arg(4, &C::m_slideSize));
    }

    void redo() override;

private:
    ZCMD::ZObjectRef<ZPowerPointMediaItem> m_item;
    bool m_autoTurn = false;
    int m_interval = 0;
    int m_playMode = 0;
    QSize m_slideSize;
};

} // namespace Media
} // namespace CmdImpl
