#include "kinds/bridge/word/cmdwordsetting.h"

#include "kinds/bridge/pdf/zpdfmediaitem.h"
#include "base/core/zobjectref.h"
#include "kinds/bridge/word/zwordimagemediaitem.h"

namespace CmdImpl {
namespace Media {

WordSetting::WordSetting(ZMediaItemBase *item, bool autoTurn, int intervalMs, bool inverted)
    : m_item(ZCMD::ZObjectRef<ZOfficeMedia>::naming(item)), m_autoTurn(autoTurn), m_interval(intervalMs),
      m_inverted(inverted)
{
    writeFields(*this);
}

WordSetting::WordSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void WordSetting::redo()
{
    // Both document kinds take these settings; PowerPoint and Excel have their own commands
    ZOfficeMedia *item = m_item;
    if (!qobject_cast<ZWordImageMediaItem *>(item) && !qobject_cast<ZPDFMediaItem *>(item))
        return;
    item->setAutoTurn(m_autoTurn, m_interval);
    item->setInverted(m_inverted);
}

} // namespace Media
} // namespace CmdImpl
