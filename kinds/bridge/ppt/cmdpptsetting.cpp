#include "kinds/bridge/ppt/cmdpptsetting.h"

#include "kinds/bridge/ppt/zpowerpointmediaitem.h"

namespace CmdImpl {
namespace Media {

PptSetting::PptSetting(ZMediaItemBase *item, bool autoTurn, int intervalMs, int playMode, const QSize &slideSize)
    : m_item(dynamic_cast<ZPowerPointMediaItem *>(item)), m_autoTurn(autoTurn), m_interval(intervalMs),
      m_playMode(playMode), m_slideSize(slideSize)
{
    writeObjectArg(0, item);
    writeArg(1, m_autoTurn);
    writeArg(2, m_interval);
    writeArg(3, m_playMode);
    writeArg(4, m_slideSize);
    addObjectPrecondition(0, m_item);
}

PptSetting::PptSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_autoTurn);
    readArg(2, m_interval);
    readArg(3, m_playMode);
    readArg(4, m_slideSize);
    addObjectPrecondition(0, m_item);
}

void PptSetting::redo()
{
    if (!m_item)
        return;
    m_item->setAutoTurn(m_autoTurn, m_interval);
    m_item->applyPptSettings(m_playMode, m_slideSize);
}

} // namespace Media
} // namespace CmdImpl
