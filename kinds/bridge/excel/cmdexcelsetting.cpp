#include "kinds/bridge/excel/cmdexcelsetting.h"

#include "base/core/zdatapack.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"

namespace CmdImpl {
namespace Media {

ExcelSetting::ExcelSetting(ZMediaItemBase *item, bool autoTurn, int intervalMs, bool inverted,
                           const ExcelPageSetting &page)
    : m_item(dynamic_cast<ZExcelMediaItem *>(item)), m_autoTurn(autoTurn), m_interval(intervalMs), m_inverted(inverted),
      m_page(page)
{
    writeObjectArg(0, item);
    writeArg(1, m_autoTurn);
    writeArg(2, m_interval);
    writeArg(3, m_inverted);
    ZDataPack record = writeRecordArg(4);
    m_page.packMembers(record);
    addObjectPrecondition(0, m_item);
}

ExcelSetting::ExcelSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_autoTurn);
    readArg(2, m_interval);
    readArg(3, m_inverted);
    m_page.pageSize = QSize(-1, -1);
    m_page.turnInterval = 1;
    m_page.scrollSpeed = 50;
    m_page.turnPages = true;
    m_page.colour = Qt::white;
    const ZDataPack record = readRecordArg(4);
    if (record.isValid())
        m_page.unpackMembers(record);
    addObjectPrecondition(0, m_item);
}

void ExcelSetting::redo()
{
    if (!m_item)
        return;
    m_item->setInverted(m_inverted);
    m_item->setAutoTurn(m_autoTurn, m_interval);
    m_item->applyLayout(m_page);
}

} // namespace Media
} // namespace CmdImpl
