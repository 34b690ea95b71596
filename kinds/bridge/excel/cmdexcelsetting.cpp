#include "kinds/bridge/excel/cmdexcelsetting.h"

#include "base/core/zdatapack.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "base/core/zobjectref.h"

namespace CmdImpl {
namespace Media {

ExcelSetting::ExcelSetting(ZMediaItemBase *item, bool autoTurn, int intervalMs, bool inverted,
                           const ExcelPageSetting &page)
    : m_item(ZCMD::ZObjectRef<ZExcelMediaItem>::naming(item)), m_autoTurn(autoTurn), m_interval(intervalMs), m_inverted(inverted),
      m_page(page)
{
    writeFields(*this);
}

ExcelSetting::ExcelSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    // The page settings a pack without them reads
    m_page.pageSize = QSize(-1, -1);
    m_page.turnInterval = 1;
    m_page.scrollSpeed = 50;
    m_page.turnPages = true;
    m_page.colour = Qt::white;
    readFields(*this);
}

void ExcelSetting::redo()
{
    ZExcelMediaItem *item = m_item;
    if (!item)
        return;
    item->setInverted(m_inverted);
    item->setAutoTurn(m_autoTurn, m_interval);
    item->applyLayout(m_page);
}

} // namespace Media
} // namespace CmdImpl
