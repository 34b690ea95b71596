#include "actions/commands/cmdbindmainkv.h"

#include <QLoggingCategory>

#include "model/project/preplan/zpreplanmediaitem.h"

namespace CmdImpl {
namespace Preplan {

namespace {
Q_LOGGING_CATEGORY(bindMainKvLog, "Zorvane")
} // namespace

BindMainKV::BindMainKV(ZPrePlanMediaItem *preplan, const QString &shortcut) : m_preplan(preplan), m_shortcut(shortcut)
{
    writeFields(*this);
}

BindMainKV::BindMainKV(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void BindMainKV::redo()
{
    if (ZPrePlanMediaItem *preplan = m_preplan)
        preplan->setShortcutChecked(m_shortcut, isDirectExecution());
}

void BindMainKV::undo()
{
    qCDebug(bindMainKvLog, "?undo@BindMainKV@Preplan@CmdImpl@@UEAAXXZ");
}

} // namespace Preplan
} // namespace CmdImpl
