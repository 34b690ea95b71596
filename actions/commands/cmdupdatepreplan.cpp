#include "actions/commands/cmdupdatepreplan.h"

#include <QLoggingCategory>

#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

namespace CmdImpl {
namespace Preplan {

namespace {
Q_LOGGING_CATEGORY(updatePreplanLog, "Zorvane")
} // namespace

UpdatePrePlan::UpdatePrePlan(const QString &preplanGuid, int createType, const ZDataPack &programs)
    : m_preplanGuid(preplanGuid), m_createType(createType), m_programs(programs.clone())
{
    writeArg(0, m_preplanGuid);
    writeArg(1, m_createType);
    pack().appendChild(m_programs.clone());
}

UpdatePrePlan::UpdatePrePlan(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(0, m_preplanGuid);
    readArg(1, m_createType);
    if (pack.childCount() > 0)
        m_programs = pack.child(0);
}

void UpdatePrePlan::redo()
{
    auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(m_preplanGuid));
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
