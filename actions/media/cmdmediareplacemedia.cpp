#include "actions/media/cmdmediareplacemedia.h"

#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/show/zprogramfileitembase.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

ReplaceMedia::ReplaceMedia(const QString &itemGuid, const QString &path) : m_itemGuid(itemGuid), m_path(path)
{
    if (auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(itemGuid))) {
        QList<ZCoreMediaUser *> users;
        item->allCoreUsers(users);
        for (ZCoreMediaUser *user : qAsConst(users)) {
            if (auto *file = dynamic_cast<ZProgramFileItemBase *>(user))
                m_fileGuids.insert(file->guid(), ZSafeObjectRegistry::createGuid());
        }
    }
    m_newGuid = ZSafeObjectRegistry::createGuid();
    writeArg(0, m_itemGuid);
    writeArg(1, m_path);
    writeArg(2, m_newGuid);
    writeMapArg(3, m_fileGuids);
}

ReplaceMedia::ReplaceMedia(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_itemGuid);
    readArg(1, m_path);
    readArg(2, m_newGuid);
    m_fileGuids = readMapArg(3);
}

void ReplaceMedia::redo()
{
    if (auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(m_itemGuid)))
        ZMediaManager::instance()->replaceMediaItem(item, m_path, m_newGuid, m_fileGuids);
}

} // namespace Media
} // namespace CmdImpl
