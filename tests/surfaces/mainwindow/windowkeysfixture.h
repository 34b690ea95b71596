#pragma once

// The main window with the launcher's play page, for the key and menu suites: a project opened on
// the play page, and a driver of the next popup menu.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "actions/media/cmdmediaaddfile.h"
#include "actions/media/cmdmediaaddgroup.h"
#include "actions/commands/cmdprogramfileadd.h"
#include "apps/launcher/playpagewidget.h"
#include "zvplaypagecontainers.h"
#include "ptypair.h"
#include "base/core/zmessageids.h"
#include "surfaces/views/zanalogmonitor.h"
#include "drivers/devices/zcentralcontrolmanager.h"
#include "drivers/devices/omnimanager.h"
#include "drivers/devices/zcomdevmanager.h"
#include "drivers/devices/zserialcontroldev.h"
#include "drivers/devices/zspliceprotocol.h"
#include "drivers/devices/zusbdevicemanger.h"
#include "model/stage/zmonitoritem.h"
#include "surfaces/mainwindow/chrome/zcaptionwidget.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zentrypoints.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "apps/launcher/zlaunchermonitorcontainer.h"
#include "apps/launcher/zlauncherprogramcontainer.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "model/media/zmediamanager.h"
#include "zvofficeserverrun.h"
#include "zvslidedecks.h"
#include "model/stage/zmonitormanager.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "base/core/zpointrect.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "surfaces/views/zprogramechowidget.h"
#include "surfaces/views/zprogrameditwidget.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "surfaces/views/zrendereditwidget.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "surfaces/views/ztoolbar.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "actions/user/zusercallerimpl.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"
#include "xwindowimage.h"

namespace windowkeystest {

const char kRealStage[] = "{149E763C-327B-4438-A932-65C8D4131485}";
const char kPreeditStage[] = "{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}";

// Runs act on the next popup menu from inside its own event loop, with its entry of the id (null
// when it has none); act ends the menu.
inline void onNextMenu(int id, const std::function<void(QMenu *, QAction *)> &act)
{
    auto *driver = new QTimer;
    QObject::connect(driver, &QTimer::timeout, [driver, id, act] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        driver->stop();
        driver->deleteLater();
        QAction *entry = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->data().toInt() == id)
                entry = action;
        }
        act(menu, entry);
    });
    driver->start(20);
}

class WindowKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
        config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
        config->setConfigValue(QStringLiteral("RT_Locked"), false);
        config->setConfigValue(QStringLiteral("WindowLayout"), QString());
        config->setConfigValue(QStringLiteral("OfficeUltraTurning"), false);
        // The device managers the application starts (the entries of the settings menu they run;
        // the central control's by its start-up hook), then the launcher's order: the stages, the
        // window, then its containers
        OmniManager::instance();
        ZCentralControlManager::registerMenuCommand();
        StageManagerGetter()->createDefaultStages();
        window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
        ASSERT_NE(window, nullptr);
        containers.attach();
        page = qobject_cast<PlayPageWidget *>(window->ui().playPage);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        containers.detach();
    }

    // A new project on the play page of the shown, active window; the keys' rule has run.
    void openNewProject()
    {
        window->resize(1600, 900);
        window->show();
        window->showPage(ZorvaneWindow::StartPage);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
        projectPath = folder.filePath(QStringLiteral("keys.Vox"));
        ZProjectManager *projects = ZProjectManager::instance();
        projects->newProject(projectPath, QStringLiteral("空白工程"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
        window->showPage(ZorvaneWindow::PlayPage);
        ASSERT_TRUE(zvtest::waitUntil([this] { return page->isVisible() && page->freeLayout()->width() > 600; }, 10000));
        ASSERT_TRUE(zvtest::waitUntil([&] { return library() && page->mediaLibrary()->getTabContainer(library()); }, 10000));
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 10000));
    }

    // A widget of the library panel with the keyboard focus: not the canvas area.
    QWidget *focusOnLibrary()
    {
        QWidget *target = nullptr;
        for (QAbstractItemView *view : page->mediaLibrary()->findChildren<QAbstractItemView *>()) {
            if (view->isVisible()) {
                target = view;
                break;
            }
        }
        if (!target)
            return nullptr;
        QApplication::setActiveWindow(window);
        target->setFocus(Qt::OtherFocusReason);
        if (!zvtest::waitUntil([target] { return QApplication::focusWidget() == target; }, 5000))
            return nullptr;
        return page->programEditArea()->isAncestorOf(target) ? nullptr : target;
    }

    ZMediaGroup *library() const { return ZMediaManager::instance()->topGroup(ZMediaManager::MediaGroupType); }
    ZStageItem *stage(const char *guid) const { return StageManagerGetter()->findStage(QString::fromLatin1(guid)); }

    ZConfiger *config = nullptr;
    QTemporaryDir folder;
    QString projectPath;
    zvtest::PlayPageContainers containers;
    ZorvaneWindow *window = nullptr;
    PlayPageWidget *page = nullptr;
};

} // namespace windowkeystest
