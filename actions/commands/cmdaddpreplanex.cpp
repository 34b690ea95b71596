#include "actions/commands/cmdaddpreplanex.h"

#include <any>

#include "model/media/st_preplanmediastru.h"
#include "base/core/zcommandpacks.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Preplan {

AddPreplanEx::AddPreplanEx(const QString &groupGuid, const ZDataPack &record, int index)
    : m_index(index), m_groupGuid(groupGuid), m_record(record.clone())
{
    auto *group = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(groupGuid));
    if (group && group->isVisible())
        m_picture = takeStageThumbnail();
    m_pictureBytes = ZCMD::pictureBytes(m_picture);
    writeFields(*this);
}

AddPreplanEx::AddPreplanEx(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
    m_picture = ZCMD::pictureFromBytes(m_pictureBytes);
}

void AddPreplanEx::redo()
{
    setResult(QVariant());
    m_created = nullptr;
    // Without a group GUID the pre-plan stands outside the library's tree
    ZMediaGroup *group = nullptr;
    if (!m_groupGuid.isEmpty()) {
        group = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(m_groupGuid));
        if (!group)
            return;
    }
    st_PreplanMediaStru record;
    record.unpack(m_record);
    if (!m_picture.isNull())
        ZProjectManager::instance()->setProjectImage(record.resourceid, m_picture);
    const int index = group && m_index >= 0 && m_index < group->childCount() ? m_index : -1;
    auto *item = qobject_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->createItemFromInfo(group, record, index));
    if (!item)
        return;
    m_created = item;
    setResult(QVariant::fromValue<QObject *>(item));
    if (!item->inHiddenGroup())
        zmsg::post<ZMsg::CurrentItem>(nullptr, static_cast<ZMediaItemBase *>(item), false);
}

} // namespace Preplan
} // namespace CmdImpl
