#include "kinds/items/screenshot/cmdaddscreenshots.h"

#include "base/core/zdatapack.h"
#include "kinds/items/zmediacreation.h"
#include "model/media/zmediagroup.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/screenshot/zscreenshotmediaitem.h"

namespace CmdImpl {
namespace Media {

AddScreenShots::AddScreenShots(const QString &guid, ZMediaGroup *group, const st_ScreenShotMediaStru &settings)
    : m_settings(settings), m_guid(guid), m_group(group)
{
    ZDataPack record = writeRecordArg(0);
    m_settings.pack(record);
    writeArg(1, m_guid);
    writeObjectArg(2, group);
    addObjectPrecondition(2, m_group);
}

AddScreenShots::AddScreenShots(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack record = readRecordArg(0);
    if (record.isValid())
        m_settings.unpack(record);
    readArg(1, m_guid);
    addObjectPrecondition(2, m_group);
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
