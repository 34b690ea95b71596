#include "actions/commands/cmdpreplanaddpreplangroup.h"

#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"

namespace CmdImpl {
namespace Preplan {

AddPrePlanGroup::AddPrePlanGroup(const QString &guid, const QString &name, ZMediaGroup *parent)
    : m_guid(guid), m_name(name), m_parent(parent)
{
    writeFields(*this);
}

AddPrePlanGroup::AddPrePlanGroup(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void AddPrePlanGroup::redo()
{
    ZMediaGroup *parent = m_parent;
    if (!parent)
        return;
    ZMediaGroup *group =
        ZMediaManager::instance()->createGroup(m_guid, m_name, parent->groupType(), parent, -1, true, true);
    setResult(QVariant::fromValue<QObject *>(group));
}

} // namespace Preplan
} // namespace CmdImpl
