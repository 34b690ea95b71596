#include "actions/commands/cmdsetcurrentuseorder.h"

#include "model/project/timecode/itimecodepanel.h"
#include "model/project/timecode/ztimecodemanager.h"

namespace CmdImpl {
namespace TimeCodeCommand {

SetCurrentUseOrder::SetCurrentUseOrder(int index) : m_index(index)
{
    writeFields(*this);
}

SetCurrentUseOrder::SetCurrentUseOrder(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetCurrentUseOrder::redo()
{
    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
    ITimeCodePanel *panel = manager->panel();
    // Without a panel no tool box passes the index on
    if (!panel) {
        manager->setCurrentUseOrderIndex(m_index);
        return;
    }
    panel->setOrderInUse(m_index);
    if (m_index != -1)
        panel->setCurrentOrderPage(m_index);
}

} // namespace TimeCodeCommand
} // namespace CmdImpl
