#include "actions/commands/cmdupdatepreplan.h"

#include <QLoggingCategory>

#include "model/project/preplan/zpreplanmediaitem.h"

namespace CmdImpl {
namespace Preplan {

namespace {
Q_LOGGING_CATEGORY(updatePreplanLog, "Zorvane")
} // namespace

UpdatePrePlan::UpdatePrePlan(const QString &preplanGuid, int createType, const ZDataPack &programs)
    : m_preplan(ZCMD::ZObjectRef<ZPrePlanMediaItem>::fromGuid(preplanGuid)), m_createType(createType),
      m_programs(programs.clone())
{
    writeFields(*this);
}

UpdatePrePlan::UpdatePrePlan(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void UpdatePrePlan::redo()
{
    ZPrePlanMediaItem *preplan = m_preplan;
    if (!preplan)
        return;
    preplan->setPacks(m_programs.clone(), true);
    preplan->setCreateType(m_createType);
}

void UpdatePrePlan::undo()
{
    qCDebug(updatePreplanLog, "?undo@UpdatePrePlan@Preplan@CmdImpl@@UEAAXXZ");
}

} // namespace Preplan
} // namespace CmdImpl
