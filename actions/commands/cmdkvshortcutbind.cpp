#include "actions/commands/cmdkvshortcutbind.h"

#include "model/project/preplan/zpreplanmediaitem.h"

namespace CmdImpl {
namespace Preplan {

KVShortCutBind::KVShortCutBind(ZPrePlanMediaItem *preplan, int number) : m_preplan(preplan), m_number(number)
{
    writeFields(*this);
}

KVShortCutBind::KVShortCutBind(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void KVShortCutBind::redo()
{
    if (ZPrePlanMediaItem *preplan = m_preplan)
        preplan->bindKvShortcut(m_number);
}

} // namespace Preplan
} // namespace CmdImpl
