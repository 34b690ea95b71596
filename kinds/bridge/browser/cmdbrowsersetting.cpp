#include "kinds/bridge/browser/cmdbrowsersetting.h"


namespace CmdImpl {
namespace Media {

BrowserSetting::BrowserSetting(ZMediaItemBase *item, const BrowserParams &params, bool applyLocally)
    : ItemStreamCommand(item, params), m_applyLocally(applyLocally), m_firstLocalRun(true)
{
    writeArg(2, m_applyLocally);
}

BrowserSetting::BrowserSetting(const ZDataPack &pack) : ItemStreamCommand(pack)
{
    readArg(2, m_applyLocally);
}

void BrowserSetting::redo()
{
    const bool firstLocalRun = m_firstLocalRun && isDirectExecution();
    m_firstLocalRun = false;
    if (!m_item || (firstLocalRun && !m_applyLocally))
        return;
    if (m_item->browserParams() != m_settings)
        m_item->applyBrowserParams(m_settings);
}

} // namespace Media
} // namespace CmdImpl
