#include "zorvanewindow.h"

#include <QCloseEvent>
#include <QLabel>

#include "zcustomeconfiger.h"
#include "zentrypoints.h"
#include "zexitwatchdog.h"
#include "zglobalinitializer.h"
#include "zorvaneapplication.h"
#include "zprojectmanager.h"
#include "zsystemshutdown.h"

ZorvaneWindow::ZorvaneWindow()
{
    autoRelease = true;
    setObjectName(QStringLiteral("ZorvaneWindow"));
    setWindowTitle(QStringLiteral("Zorvane Vox"));
    resize(1280, 720);
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("label_logo"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(ZCustomeConfiger::instance()->logoPixmap());
    setCentralWidget(logo);
}

ZorvaneWindow::~ZorvaneWindow() = default;

void ZorvaneWindow::startExitWatchdog()
{
    ::startExitWatchdog();
}

void ZorvaneWindow::showEvent(QShowEvent *event)
{
    ZorvanerBaseWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    ZGlobalInitializer::instance()->runStartupHooks();
    ZSystemShutDown::instance()->loadSettings();
    // The project named on the program's own command line
    openProjectFromArguments(QStringList());
}

void ZorvaneWindow::closeEvent(QCloseEvent *event)
{
    if (!ZProjectManager::instance()->closeProject(false)) {
        event->ignore();
        return;
    }
    if (!m_closedOnce) {
        m_closedOnce = true;
        if (auto *app = qobject_cast<ZorvaneApplication *>(QCoreApplication::instance()))
            app->closeServers();
    }
    startExitWatchdog();
    ZorvanerBaseWindow::closeEvent(event);
}

QMainWindow *CreateZorvane(quint32 key)
{
    if (key != kZorvaneStartupKey)
        return nullptr;
    return ZorvaneWindow::instance();
}
