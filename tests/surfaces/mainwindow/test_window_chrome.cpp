#include <gtest/gtest.h>

#include <QAction>
#include <QStackedWidget>
#include <QToolButton>

#include "chromefixtures.h"
#include "surfaces/mainwindow/chrome/projectpage.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/views/zdisplaystatuswidget.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/core/zentrypoints.h"
#include "base/toolkit/widgets/zhibernate.h"
#include "surfaces/views/zhostcustomstatuswidget.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "surfaces/views/ztemplateitemwidget.h"
#include "surfaces/views/ztoolbar.h"
#include "zvtestenv.h"

namespace chrometest {

// The window made through its entry point on real template and project files, with the
// keep-awake requests recorded.
class WindowChromeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = ZConfiger::instance();
        setMasterWindowSettings(config);
        config->setConfigValue(QStringLiteral("AutoLoadProject"), false);
        config->setConfigValue(QStringLiteral("ShowFPS"), false);
        writeTemplate(QStringLiteral("两屏"), {QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1920, 1080)});
        ZTemplateManager::instance()->loadTemplates();
        clearRecentProjects();
        recent = addRecentProject(zvtest::privateRoot() + QStringLiteral("/shows"), QStringLiteral("春晚"),
                                  QStringLiteral("2026-02-01 20:00:00"));
        ZHibernate::setBackendFactory([this] { return std::make_unique<RecordingKeepAwake>(log); });
        window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
        ZHibernate::setBackendFactory(nullptr);
        ASSERT_NE(window, nullptr);
    }

    ZConfiger *config = nullptr;
    std::shared_ptr<RecordingKeepAwake::Log> log = std::make_shared<RecordingKeepAwake::Log>();
    QString recent;
    ZorvaneWindow *window = nullptr;
};

TEST_F(WindowChromeTest, StartUpBuildsTheRealStartPageToolBarAndStatusItems)
{
    const ZorvaneWindow::Ui &ui = window->ui();
    ASSERT_NE(ui.startPage, nullptr);
    EXPECT_EQ(ui.stackedWidget->widget(0), ui.startPage);
    EXPECT_TRUE(ui.startPage->templateItems().contains(QStringLiteral("两屏")));
    EXPECT_TRUE(ui.startPage->templateItems().contains(ZTemplateManager::blankName()));
    ASSERT_EQ(ui.startPage->recentItems().size(), 1);
    EXPECT_EQ(ui.startPage->recentItems().first()->record().path, recent);
    EXPECT_EQ(ui.startPage->templateItems().value(QStringLiteral("两屏"))->screenRects().size(), 2);

    ASSERT_NE(ui.toolBar, nullptr);
    EXPECT_EQ(ui.toolBar->objectName(), "toolBar");
    for (int row = 1; row <= 14; ++row)
        EXPECT_NE(ui.toolBar->buttonAction(row), nullptr) << row;
    EXPECT_EQ(ui.widget_masterClientManage->objectName(), "widget_masterClientManage");
    EXPECT_EQ(ui.widget_masterClientManage->height(), 28);
    EXPECT_TRUE(ui.widget_displayStatus->isHidden());

    // Menu 1114 and the button are one operation
    QAction *fps = ui.toolBar->buttonAction(7);
    EXPECT_FALSE(fps->isChecked());
    ZDynamicMenu::execCommand(1114);
    EXPECT_TRUE(fps->isChecked());
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("ShowFPS")));
    ui.toolBar->button(7)->click();
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("ShowFPS")));

    // A new recent project shows the next time the start page comes up
    addRecentProject(zvtest::privateRoot() + QStringLiteral("/shows"), QStringLiteral("元宵"),
                     QStringLiteral("2026-02-15 20:00:00"));
    window->initAfterShow();
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    EXPECT_EQ(ui.stackedWidget->currentWidget(), ui.startPage);
    EXPECT_EQ(ui.startPage->recentItems().size(), 2);
}

TEST_F(WindowChromeTest, TheWindowKeepsTheMachineAwakeUntilItCloses)
{
    ASSERT_NE(window->hibernate(), nullptr);
    EXPECT_EQ(window->hibernate()->parent(), window);
    EXPECT_TRUE(window->hibernate()->isRunning());
    ASSERT_TRUE(zvtest::waitUntil([this] { return !log->requests().isEmpty(); }, 5000));
    EXPECT_EQ(log->requests(), QList<bool>{true});
    EXPECT_EQ(log->releases(), 0);
    window->close();
    EXPECT_FALSE(window->hibernate()->isRunning());
    EXPECT_EQ(log->releases(), 1);
    EXPECT_EQ(log->requests(), QList<bool>{true});
}

} // namespace chrometest
