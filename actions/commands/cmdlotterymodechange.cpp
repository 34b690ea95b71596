#include "actions/commands/cmdlotterymodechange.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramlotteryitem.h"

namespace CmdImpl {
namespace ProgramFile {

LotteryModeChange::LotteryModeChange(ZProgramLotteryItem *item, int mode) : m_item(item), m_mode(mode)
{
    writeObjectArg(0, item);
    writeArg(1, mode);
    addObjectPrecondition(0, m_item);
}

LotteryModeChange::LotteryModeChange(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, m_mode);
    addObjectPrecondition(0, m_item);
}

void LotteryModeChange::redo()
{
    if (!m_item)
        return;
    m_item->setLotteryDisplayMode(m_mode);
    zmsg::post<ZMsg::LotteryModeChanged>(m_item, m_item, true);
}

} // namespace ProgramFile
} // namespace CmdImpl
