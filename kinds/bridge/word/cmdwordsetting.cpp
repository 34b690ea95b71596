#include "kinds/bridge/word/cmdwordsetting.h"

#include "kinds/bridge/pdf/zpdfmediaitem.h"
#include "kinds/bridge/word/zwordimagemediaitem.h"

namespace CmdImpl {
namespace Media {

WordSetting::WordSetting(ZMediaItemBase *item, bool autoTurn, int intervalMs, bool inverted)
    : m_item(dynamic_cast<ZOfficeMedia *>(item)), m_autoTurn(autoTurn), m_interval(intervalMs),
      m_inverted(inverted)
{
    writeObjectArg(0, item);
    writeArg(1, m_autoTurn);
    writeArg(2, m_interval);
    writeArg(3, m_inverted);
    addObjectPrecondition(0, m_item);
}

WordSetting::WordSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_autoTurn);
    readArg(2, m_interval);
    readArg(3, m_inverted);
    addObjectPrecondition(0, m_item);
}

void WordSetting::redo()
{
    // Both document kinds take these settings; PowerPoint and Excel have their own commands
    if (!qobject_cast<ZWordImageMediaItem *>(m_item) && !qobject_cast<ZPDFMediaItem *>(m_item))
        return;
    m_item->setAutoTurn(m_autoTurn, m_interval);
    m_item->setInverted(m_inverted);
}

} // namespace Media
} // namespace CmdImpl
