#include "actions/media/cmdmediareplacemedia.h"

#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/show/zprogramfileitembase.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

ReplaceMedia::ReplaceMedia(const QString &itemGuid, const QString &path)
    : m_item(ZCMD::ZObjectRef<ZMediaItemBase>::fromGuid(itemGuid)), m_path(path)
{
    if (ZMediaItemBase *item = m_item) {
        QList<ZCoreMediaUser *> users;
        item->allCoreUsers(users);
        for (ZCoreMediaUser *user : qAsConst(users)) {
            if (auto *file = dynamic_cast<ZProgramFileItemBase *>(user))
                m_fileGuids.insert(file->guid(), ZSafeObjectRegistry::createGuid());
        }
    }
    m_newGuid = ZSafeObjectRegistry::createGuid();
    writeFields(*this);
}

ReplaceMedia::ReplaceMedia(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void ReplaceMedia::redo()
{
    if (ZMediaItemBase *item = m_item)
        ZMediaManager::instance()->replaceMediaItem(item, m_path, m_newGuid, m_fileGuids);
}

} // namespace Media
} // namespace CmdImpl
