#include "actions/commands/cmdbindmainkv.h"

#include <QLoggingCategory>

#include "model/project/preplan/zpreplanmediaitem.h"

namespace CmdImpl {
namespace Preplan {

namespace {
Q_LOGGING_CATEGORY(bindMainKvLog, "Zorvane")
} // namespace

BindMainKV::BindMainKV(ZPrePlanMediaItem *preplan, const QString &shortcut) : m_shortcut(shortcut)
{
    writeObjectArg(0, preplan);
    writeArg(1, m_shortcut);
    addObjectPrecondition(0, m_preplan);
}

BindMainKV::BindMainKV(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_shortcut);
    addObjectPrecondition(0, m_preplan);
}

void BindMainKV::redo()
{
    if (m_preplan)
        m_preplan->setShortcutChecked(m_shortcut, isDirectExecution());
}

void BindMainKV::undo()
{
    qCDebug(bindMainKvLog, "?undo@BindMainKV@Preplan@CmdImpl@@UEAAXXZ");
}

} // namespace Preplan
} // namespace CmdImpl
