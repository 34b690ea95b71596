#include "actions/commands/cmdkvshortcutbind.h"

#include "model/project/preplan/zpreplanmediaitem.h"

namespace CmdImpl {
namespace Preplan {

KVShortCutBind::KVShortCutBind(ZPrePlanMediaItem *preplan, int number) : m_number(number)
{
    writeObjectArg(0, preplan);
    writeArg(1, m_number);
    addObjectPrecondition(0, m_preplan);
}

KVShortCutBind::KVShortCutBind(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_number);
    addObjectPrecondition(0, m_preplan);
}

void KVShortCutBind::redo()
{
    if (m_preplan)
        m_preplan->bindKvShortcut(m_number);
}

} // namespace Preplan
} // namespace CmdImpl
