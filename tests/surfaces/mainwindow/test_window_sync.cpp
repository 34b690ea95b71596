// A project pushed by another host keeps the window's loading overlay up until the
// synchronisation has ended, not just until the project has opened.
#include <gtest/gtest.h>
#include "zvscriptedclient.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "chromefixtures.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zentrypoints.h"
#include "base/toolkit/dialogs/zloadingdlg.h"
#include "base/core/zmsgengine.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

namespace windowsynctest {

// Looks at the overlay when the project reports it has opened (after the window did).
class OpenedProbe : public QObject
{
public:
    explicit OpenedProbe(ZorvaneWindow *window) : window(window) { ZMsgEngine::instance()->subscribe(this, 1158); }
    ~OpenedProbe() override { ZMsgEngine::instance()->removeReceiver(this); }

    ZorvaneWindow *window;
    int opened = 0;
    bool overlayUp = false;
    bool hideEnabled = true;

protected:
    void customEvent(QEvent *event) override
    {
        if (int(event->type()) != 1158)
            return;
        ++opened;
        overlayUp = window->loadingOverlay()->isVisible();
        hideEnabled = window->overlayHideEnabled();
    }
};

// The master host's window shown, with no backups, no unattended host, no black output and no
// project loaded at its start.
class WindowSync : public chrometest::MainWindowTest
{
protected:
    void SetUp() override
    {
        for (const char *key : {"AutoBackup", "Unattended", "RT_BlackOutput"})
            ZConfiger::instance()->setConfigValue(QLatin1String(key), false);
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        config->setConfigValue(QStringLiteral("AutoLoadProject"), false);
        window->initAfterShow();
        ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    }
};

TEST_F(WindowSync, APushedProjectKeepsTheOverlayUntilTheSynchronisationEnds)
{
    ASSERT_NE(window->loadingOverlay(), nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(folder.filePath(QStringLiteral("show.Vox")), QStringLiteral("空白工程"));
    const ZDataPack pack = ZDataPack::fromByteArray(projects->syncPack().toByteArray());
    projects->closeWithoutAsking();
    QCoreApplication::processEvents();
    ASSERT_FALSE(window->loadingOverlay()->isVisible());

    OpenedProbe probe(window);
    ASSERT_TRUE(ZvScriptedClient::handle(11002, pack).toBool());
    EXPECT_EQ(probe.opened, 1);
    EXPECT_TRUE(probe.overlayUp) << "opening leaves the overlay up";
    EXPECT_FALSE(probe.hideEnabled);
    EXPECT_TRUE(window->overlayHideEnabled()) << "switched back on before the end is posted";
    // The end of the synchronisation is posted and takes the overlay down
    for (int i = 0; i < 20 && window->loadingOverlay()->isVisible(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(window->loadingOverlay()->isVisible());
    projects->closeWithoutAsking();
}

// "更新" (F6) with no host connected gives a word: the project stays on this host. Without a
// project it does nothing and says nothing.
TEST_F(WindowSync, UpdateWithoutAConnectedHostSaysTheProjectStaysHere)
{
    ZProjectManager *projects = ZProjectManager::instance();
    projects->closeWithoutAsking();
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    ZShortCutManager::instance()->activate(QStringLiteral("F6"));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(seen.isEmpty()) << qPrintable(seen.join(QLatin1Char('|')));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    projects->newProject(folder.filePath(QStringLiteral("show.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(projects->isProjectOpen());
    ZShortCutManager::instance()->activate(QStringLiteral("F6"));
    ASSERT_FALSE(seen.isEmpty()) << "F6 gave no word";
    EXPECT_EQ(seen.first(), QStringLiteral("更新"));
    EXPECT_TRUE(seen.join(QLatin1Char('|')).contains(QStringLiteral("没有连接的从端"))) << qPrintable(seen.join(QLatin1Char('|')));
    projects->closeWithoutAsking();
}

} // namespace windowsynctest
