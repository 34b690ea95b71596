#include "kinds/bridge/browser/cmdbrowsersetting.h"


namespace CmdImpl {
namespace Media {

BrowserSetting::BrowserSetting(ZMediaItemBase *item, const BrowserParams &params, bool applyLocally)
    : ItemStreamCommand(item, params, ExtendedFields{}), m_applyLocally(applyLocally), m_firstLocalRun(true)
{
    writeFields(*this);
}

BrowserSetting::BrowserSetting(const ZDataPack &pack) : ItemStreamCommand(pack, ExtendedFields{})
{
    readFields(*this);
}

void BrowserSetting::redo()
{
    const bool firstLocalRun = m_firstLocalRun && isDirectExecution();
    m_firstLocalRun = false;
    ZBrowserMediaItem *item = m_item;
    if (!item || (firstLocalRun && !m_applyLocally))
        return;
    if (item->browserParams() != m_settings)
        item->applyBrowserParams(m_settings);
}

} // namespace Media
} // namespace CmdImpl
