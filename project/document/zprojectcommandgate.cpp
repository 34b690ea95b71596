// Commands from other hosts wait for an open project: the command manager asks the project
// manager through the query installed here when the library loads.
#include "zcommandmanager.h"
#include "zprojectmanager.h"

[[maybe_unused]] static const bool projectOpenQueryInstalled = (ZCMD::setProjectOpenQuery([] {
    return ZProjectManager::instance()->projectState() == ZProjectManager::Opened;
}), true);
