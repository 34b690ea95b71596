#include "actions/media/cmdmediaaddgroup.h"

#include "kinds/items/zmediacommandtrace.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zmediakindinfo.h"

namespace CmdImpl {
namespace Media {

AddGroup::AddGroup(const QString &guid, const QString &name, int groupType, const QString &parentGuid, int index,
                   bool unfold, bool visible)
    : m_guid(guid), m_name(name), m_groupType(groupType), m_parentGuid(parentGuid), m_index(index), m_unfold(unfold),
      m_visible(visible)
{
    writeFields(*this);
}

AddGroup::AddGroup(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AddGroup::redo()
{
    traceMediaCommand("AddGroup", "redo");
    ZMediaManager *manager = ZMediaManager::instance();
    ZMediaNode *parent = m_parentGuid.isEmpty()
        ? manager->root()
        : dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(m_parentGuid));
    m_group = manager->createGroup(m_guid, m_name, m_groupType, parent, m_index, m_unfold, m_visible);
    if (m_group)
        m_group->setAcceptTypes(ZMediaKinds::kindsWith(ZMediaKindInfo::InMediaLibrary));
    setResult(QVariant::fromValue<QObject *>(m_group));
}

void AddGroup::undo()
{
    traceMediaCommand("AddGroup", "undo");
}

} // namespace Media
} // namespace CmdImpl
