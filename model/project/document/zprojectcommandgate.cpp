// Commands from other hosts wait for an open project: the command manager asks the project
// manager through the query installed here when the library loads. The project status that the
// stages and monitors ask is installed here too.
#include "base/core/zcommandmanager.h"
#include "model/project/document/zobjectinccounter.h"
#include "model/project/document/zproject.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zprojectstatus.h"

[[maybe_unused]] static const bool projectOpenQueryInstalled = (ZCMD::setProjectOpenQuery([] {
    return ZProjectManager::instance()->projectState() == ZProjectManager::Opened;
}), true);

[[maybe_unused]] static const bool projectStatusInstalled = (ZProjectStatus::install({
    [] {
        ZProjectManager *projects = ZProjectManager::instance();
        return projects && projects->projectState() == ZProjectManager::Opened;
    },
    [] {
        ZProjectManager *projects = ZProjectManager::instance();
        return projects && projects->isProjectBusy();
    },
    [] { return ZObjectIncCounter<ZProject>::count(); },
}), true);
