#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>

#include "chromefixtures.h"
#include "surfaces/mainwindow/chrome/zcaptionwidget.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/mainwindow/zcoverframe.h"
#include "base/core/zentrypoints.h"
#include "base/core/zexitwatchdog.h"
#include "base/core/zmsgengine.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "model/project/document/zprojectmanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvtestenv.h"
#include "base/core/zmessages.h"

namespace windowlifecycletest {

// The window of the program named by "ExeName", made through its entry point.
class LifeCycleTest : public ::testing::Test
{
protected:
    void makeWindow(const QString &exeName)
    {
        config = ZConfiger::instance();
        chrometest::setMasterWindowSettings(config);
        config->setConfigValue(QStringLiteral("ExeName"), exeName);
        config->setConfigValue(QStringLiteral("AutoLoadProject"), false);
        window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
        ASSERT_NE(window, nullptr);
    }

    ZConfiger *config = nullptr;
    ZorvaneWindow *window = nullptr;
};

TEST_F(LifeCycleTest, DisplayVariantOpensItsFixedProjectFullScreen)
{
    ASSERT_NO_FATAL_FAILURE(makeWindow(QStringLiteral("Display")));
    window->initAfterShow();
    const QString path =
        ZConfiger::getDefaultRemotePath() + QStringLiteral("/{352E099D-658C-448F-867A-9E26BB7F5A3C}.Vox");
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible() && window->isFullScreen(); }, 10000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return window->projectFilePath() == path; }, 10000))
        << window->projectFilePath().toStdString();
    EXPECT_FALSE(window->isMaximized());
    // No start page and no busy overlay in this variant
    EXPECT_EQ(window->loadingOverlay(), nullptr);
    ZProjectManager::instance()->closeWithoutAsking();
}

TEST_F(LifeCycleTest, LockStateReachesTheTitleBarButtonWithoutItsSignals)
{
    ASSERT_NO_FATAL_FAILURE(makeWindow(QStringLiteral("Zorvane")));
    window->show();
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    ZUILIB::ZToolButton *lock = window->ui().header->lockButton();
    int toggles = 0;
    QObject::connect(lock, &QPushButton::toggled, [&toggles] { ++toggles; });
    for (bool locked : {true, false, true}) {
        config->setConfigValue(QStringLiteral("RT_Locked"), locked);
        zmsg::post<ZMsg::LockChanged>(nullptr, false);
        EXPECT_EQ(lock->isChecked(), locked);
        EXPECT_EQ(config->getConfigBool(QStringLiteral("RT_Locked")), locked);
    }
    EXPECT_EQ(toggles, 0);
    // A click is the user's: it unlocks
    lock->click();
    ASSERT_TRUE(zvtest::waitUntil([this] { return !config->getConfigBool(QStringLiteral("RT_Locked")); }, 5000));
    EXPECT_EQ(toggles, 1);
}

TEST_F(LifeCycleTest, LockOverlayStaysHiddenWhileTheWindowIsMinimised)
{
    ASSERT_NO_FATAL_FAILURE(makeWindow(QStringLiteral("Zorvane")));
    window->show();
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    window->showMinimized();
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isMinimized(); }, 10000));
    config->setConfigValue(QStringLiteral("RT_Locked"), true);
    zmsg::post<ZMsg::LockChanged>(nullptr, false);
    ASSERT_NE(window->lockOverlay(), nullptr);
    EXPECT_FALSE(window->lockOverlay()->isVisible());

    window->showNormal();
    ASSERT_TRUE(zvtest::waitUntil([this] { return !window->isMinimized(); }, 10000));
    zmsg::post<ZMsg::LockChanged>(nullptr, false);
    EXPECT_TRUE(window->lockOverlay()->isVisible());
    config->setConfigValue(QStringLiteral("RT_Locked"), false);
    zmsg::post<ZMsg::LockChanged>(nullptr, false);
    EXPECT_FALSE(window->lockOverlay()->isVisible());
}

// The process that closes its window ends by the watchdog's code, even with its event loop still
// running (a shutdown step that never returns).
TEST_F(LifeCycleTest, ClosingTheWindowStartsTheExitWatchdog)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            makeWindow(QStringLiteral("Zorvane"));
            // A short delay: the end is waited for, not the product's five seconds
            window->setExitWatchdogDelay(300);
            window->show();
            zvtest::waitUntil([this] { return window->isVisible(); }, 10000);
            window->close();
            // Far beyond the watchdog's delay: exits 0 when nothing ends the process
            zvtest::waitUntil([] { return false; }, kExitWatchdogDelayMs * 4);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(kExitWatchdogCode), "");
}

} // namespace windowlifecycletest
