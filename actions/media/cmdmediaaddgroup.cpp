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
    writeArg(0, m_guid);
    writeArg(1, m_name);
    writeArg(2, m_groupType);
    writeArg(3, m_parentGuid);
    writeArg(4, m_index);
    writeArg(5, m_unfold);
    writeArg(6, m_visible);
}

AddGroup::AddGroup(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_guid);
    readArg(1, m_name);
    readArg(2, m_groupType);
    readArg(3, m_parentGuid);
    readArg(4, m_index);
    readArg(5, m_unfold);
    readArg(6, m_visible);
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
