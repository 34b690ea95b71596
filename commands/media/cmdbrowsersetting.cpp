#include "cmdbrowsersetting.h"

#include <QDataStream>

#include "zbrowsermediaitem.h"
#include "zcommandfactory.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<BrowserSetting> browserSettingRegistration(BrowserSetting::TypeId);
}

BrowserSetting::BrowserSetting(ZMediaItemBase *item, const BrowserParams &params, bool applyLocally)
    : m_item(dynamic_cast<ZBrowserMediaItem *>(item)), m_params(params), m_applyLocally(applyLocally),
      m_firstLocalRun(true)
{
    writeObjectArg(0, item);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << m_params;
    writeArg(1, bytes);
    writeArg(2, m_applyLocally);
    addObjectPrecondition(0, m_item);
}

BrowserSetting::BrowserSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    // A missing record reads from an empty array.
    const QByteArray bytes = readArg(1).toByteArray();
    QDataStream stream(bytes);
    stream >> m_params;
    readArg(2, m_applyLocally);
    addObjectPrecondition(0, m_item);
}

void BrowserSetting::redo()
{
    const bool firstLocalRun = m_firstLocalRun && isDirectExecution();
    m_firstLocalRun = false;
    if (!m_item || (firstLocalRun && !m_applyLocally))
        return;
    if (m_item->browserParams() != m_params)
        m_item->applyBrowserParams(m_params);
}

} // namespace Media
} // namespace CmdImpl
