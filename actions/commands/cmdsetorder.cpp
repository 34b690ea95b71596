#include "actions/commands/cmdsetorder.h"

#include "model/project/timecode/itimecodepanel.h"
#include "model/project/timecode/ztimecodemanager.h"

namespace CmdImpl {
namespace TimeCodeCommand {

void SetOrder::redo()
{
    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
    const QList<TimeCodePreplansOrder__> orders = manager->timeCodePreplansOrders();
    for (int i = 0; i < orders.size(); ++i) {
        if (orders.at(i).guid != m_order.guid)
            continue;
        if (ITimeCodePanel *panel = manager->panel())
            panel->setToolBoxItem(i, m_order);
        manager->setTimeCodePreplansOrder(i, m_order);
        return;
    }
}

} // namespace TimeCodeCommand
} // namespace CmdImpl
