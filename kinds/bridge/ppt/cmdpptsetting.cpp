#include "kinds/bridge/ppt/cmdpptsetting.h"

#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "base/core/zobjectref.h"

namespace CmdImpl {
namespace Media {

PptSetting::PptSetting(ZMediaItemBase *item, bool autoTurn, int intervalMs, int playMode, const QSize &slideSize)
    : m_item(ZCMD::ZObjectRef<ZPowerPointMediaItem>::naming(item)), m_autoTurn(autoTurn), m_interval(intervalMs),
      m_playMode(playMode), m_slideSize(slideSize)
{
    writeFields(*this);
}

PptSetting::PptSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void PptSetting::redo()
{
    ZPowerPointMediaItem *item = m_item;
    if (!item)
        return;
    item->setAutoTurn(m_autoTurn, m_interval);
    item->applyPptSettings(m_playMode, m_slideSize);
}

} // namespace Media
} // namespace CmdImpl
