#include "actions/commands/cmddeleteorder.h"

#include "model/project/timecode/itimecodepanel.h"
#include "model/project/timecode/ztimecodemanager.h"

namespace CmdImpl {
namespace TimeCodeCommand {

DeleteOrder::DeleteOrder(const QString &guid) : m_guid(guid)
{
    writeFields(*this);
}

DeleteOrder::DeleteOrder(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void DeleteOrder::redo()
{
    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
    const QList<TimeCodePreplansOrder__> orders = manager->timeCodePreplansOrders();
    for (int i = 0; i < orders.size(); ++i) {
        if (orders.at(i).guid != m_guid)
            continue;
        if (ITimeCodePanel *panel = manager->panel())
            panel->removeOrderPage(i);
        manager->removeTimeCodePreplansOrder(i);
        return;
    }
}

} // namespace TimeCodeCommand
} // namespace CmdImpl
