#pragma once

#include <memory>

#include "apps/launcher/zlaunchermonitorcontainer.h"
#include "apps/launcher/zlauncherprogramcontainer.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "model/stage/zmonitormanager.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"

namespace zvtest {

// The program and monitor containers the launcher hands the managers, for window suites that
// make the window themselves; `detach` closes the project first. For suites that link the launcher's parts.
struct PlayPageContainers
{
    void attach()
    {
        ZProgramManager::instance()->setContainer(&programs);
        outputs = std::make_unique<ZLauncherMonitorContainer>();
        ZMonitorManager::instance()->setMonitorSet(outputs.get());
    }
    void detach()
    {
        ZMediaLibWidget::setFileChooser({});
        ZProjectManager *projects = ZProjectManager::instance();
        projects->closeWithoutAsking();
        projects->setProjectState(ZProjectManager::NoProject);
        ZProgramManager::instance()->setContainer(nullptr);
        ZMonitorManager::instance()->clearAll();
        ZMonitorManager::instance()->setMonitorSet(nullptr);
        outputs.reset();
    }

    ZLauncherProgramContainer programs;
    std::unique_ptr<ZLauncherMonitorContainer> outputs;
};

} // namespace zvtest
