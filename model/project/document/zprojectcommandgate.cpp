// Commands from other hosts wait for an open project: the command manager asks the project
// manager through the query installed here at start-up. The project status that the
// stages and monitors ask is installed here too.
#include "base/core/zcommandmanager.h"
#include "model/project/zmodelprojectinit.h"
#include "model/project/document/zobjectinccounter.h"
#include "model/project/document/zproject.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zprojectstatus.h"

void installProjectCommandGate()
{
    ZCMD::setProjectOpenQuery([] {
        return ZProjectManager::instance()->projectState() == ZProjectManager::Opened;
    });
    ZProjectStatus::install({
        [] {
            ZProjectManager *projects = ZProjectManager::instance();
            return projects && projects->projectState() == ZProjectManager::Opened;
        },
        [] {
            ZProjectManager *projects = ZProjectManager::instance();
            return projects && projects->isProjectBusy();
        },
        [] { return ZObjectIncCounter<ZProject>::count(); },
    });
}
