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
public:
    static constexpr int TypeId = 233;
    int type() const override { return TypeId; }

    PptSetting(ZMediaItemBase *item, bool autoTurn, int intervalMs, int playMode, const QSize &slideSize);
    explicit PptSetting(const ZDataPack &pack);

    void redo() override;

private:
    ZPowerPointMediaItem *m_item = nullptr;
    bool m_autoTurn = false;
    int m_interval = 0;
    int m_playMode = 0;
    QSize m_slideSize;
};

} // namespace Media
} // namespace CmdImpl
