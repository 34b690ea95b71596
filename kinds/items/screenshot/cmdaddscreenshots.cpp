#include "kinds/items/screenshot/cmdaddscreenshots.h"

#include "kinds/items/zmediacreation.h"
#include "model/media/zmediagroup.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/screenshot/zscreenshotmediaitem.h"

namespace CmdImpl {
namespace Media {

AddScreenShots::AddScreenShots(const QString &guid, ZMediaGroup *group, const st_ScreenShotMediaStru &settings)
    : m_settings(settings), m_guid(guid), m_group(group)
{
    writeFields(*this);
}

AddScreenShots::AddScreenShots(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AddScreenShots::redo()
{
    m_item = nullptr;
    if (!m_guid.isEmpty() && !ZSafeObjectRegistry::instance()->contains(m_guid))
        m_item = registerMadeItem(ZScreenShotMediaItem::create(m_guid, m_settings, m_group));
    setResult(QVariant::fromValue<QObject *>(m_item));
}

} // namespace Media
} // namespace CmdImpl
