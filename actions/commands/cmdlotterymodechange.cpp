#include "actions/commands/cmdlotterymodechange.h"

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramlotteryitem.h"

namespace CmdImpl {
namespace ProgramFile {

LotteryModeChange::LotteryModeChange(ZProgramLotteryItem *item, int mode) : m_item(item), m_mode(mode)
{
    writeFields(*this);
}

LotteryModeChange::LotteryModeChange(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void LotteryModeChange::redo()
{
    ZProgramLotteryItem *item = m_item;
    if (!item)
        return;
    item->setLotteryDisplayMode(m_mode);
    zmsg::post<ZMsg::LotteryModeChanged>(item, item, true);
}

} // namespace ProgramFile
} // namespace CmdImpl
