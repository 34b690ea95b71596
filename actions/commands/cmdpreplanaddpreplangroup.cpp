#include "actions/commands/cmdpreplanaddpreplangroup.h"

#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"

namespace CmdImpl {
namespace Preplan {

AddPrePlanGroup::AddPrePlanGroup(const QString &guid, const QString &name, ZMediaGroup *parent)
{
    writeArg(0, guid);
    writeArg(1, name);
    writeObjectArg(2, parent);
    addObjectPrecondition(2, m_parent);
}

AddPrePlanGroup::AddPrePlanGroup(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    addObjectPrecondition(2, m_parent);
}

void AddPrePlanGroup::redo()
{
    if (!m_parent)
        return;
    ZMediaGroup *group = ZMediaManager::instance()->createGroup(readArg(0).toString(), readArg(1).toString(),
                                                                m_parent->groupType(), m_parent, -1, true, true);
    setResult(QVariant::fromValue<QObject *>(group));
}

} // namespace Preplan
} // namespace CmdImpl
