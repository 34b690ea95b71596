// The developer tool window in the main window's dock: its engine switches, the shared tool dock,
// the inspection server and the clock reports of a stand-by host.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTextEdit>

#include "chromefixtures.h"
#include "base/common/inspect/qspyserver.h"
#include "surfaces/selftest/zautomatictestingdlg.h"
#include "surfaces/dialogs/settings/zcomprotocoltestdlg.h"
#include "surfaces/views/zdebuginfopanel.h"
#include "surfaces/mainwindow/dialogs/zdevelopmenttooldlg.h"
#include "base/core/zmsgengine.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvtestenv.h"
#include "base/core/zmessages.h"

namespace windowdevtooltest {

class DevToolTest : public chrometest::MainWindowTest
{
protected:
    ZDevelopmentToolDlg *openTool()
    {
        window->createDock();
        auto *dock = window->findChild<QDockWidget *>(QStringLiteral("developmentDock"));
        return dock ? qobject_cast<ZDevelopmentToolDlg *>(dock->widget()) : nullptr;
    }
};

TEST_F(DevToolTest, TheDockHoldsOneToolWindowWithItsStartingStates)
{
    ZDevelopmentToolDlg *tool = openTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(openTool(), tool) << "made once, shown again";
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("ZDevelopmentToolDlg"));
    const std::pair<const char *, bool> checks[] = {
        {"checkBox_Log", false},     {"checkBox_RateOpt", false}, {"checkBox_DrawLine", false},
        {"checkBox_TimeAdjust", true}, {"checkBox_Decode", true},  {"checkBox_Render", true},
    };
    for (const auto &[name, on] : checks) {
        ZUILIB::ZToolButton *check = tool->button(QLatin1String(name));
        ASSERT_NE(check, nullptr) << name;
        EXPECT_TRUE(check->isCheckable()) << name;
        EXPECT_EQ(check->isChecked(), on) << name;
    }
    EXPECT_TRUE(tool->softClock()->isChecked());
    EXPECT_FALSE(tool->hardClock()->isChecked());

    // "DrawLine" travels through the developer command, which stores it on this host
    config->setConfigValue(QStringLiteral("DrawLine"), false);
    tool->button(QStringLiteral("checkBox_DrawLine"))->click();
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("DrawLine")));
    tool->button(QStringLiteral("checkBox_DrawLine"))->click();
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("DrawLine")));
    // Without an engine the decode and render switches do nothing and fail nothing
    tool->button(QStringLiteral("checkBox_Decode"))->click();
    EXPECT_FALSE(tool->button(QStringLiteral("checkBox_Decode"))->isChecked());
}

// The dock opens in the window's lower-left corner, off the title bar and menus
TEST_F(DevToolTest, TheDockOpensUnderTheMenus)
{
    window->resize(1536, 864);
    window->move(0, 0);
    window->show();
    auto *header = window->findChild<QWidget *>(QStringLiteral("header"));
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return header->isVisible() && window->frameGeometry().topLeft() == QPoint(0, 0); }, 5000));
    ASSERT_NE(openTool(), nullptr);
    auto *dock = window->findChild<QDockWidget *>(QStringLiteral("developmentDock"));
    const QRect menus(header->mapToGlobal(QPoint(0, 0)), header->size());
    ASSERT_TRUE(zvtest::waitUntil([&] { return dock->isVisible() && dock->size() == QSize(900, 400); }, 5000));
    EXPECT_FALSE(dock->frameGeometry().intersects(menus))
        << dock->frameGeometry().y() << " against the menus down to " << menus.bottom();
    EXPECT_EQ(dock->frameGeometry().left(), window->frameGeometry().left());
    EXPECT_EQ(dock->frameGeometry().bottom(), window->frameGeometry().bottom());
}

// The tool buttons are drawn as whole buttons: their picture fills the button, not a few lines
// struck through the text
TEST_F(DevToolTest, TheToolButtonsAreDrawnWhole)
{
    ZDevelopmentToolDlg *tool = openTool();
    ASSERT_NE(tool, nullptr);
    for (const char *name : {"btn_TestTool", "btn_QSpy", "btn_DebugInfo", "btn_ComProtocol"}) {
        ZUILIB::ZToolButton *button = tool->button(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->resize(200, 26);
        QImage picture(button->size(), QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        button->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        int covered = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                covered += qAlpha(picture.pixel(x, y)) > 128 ? 1 : 0;
        }
        EXPECT_GT(covered * 10, picture.width() * picture.height() * 8)
            << name << ": " << covered << " of " << picture.width() * picture.height() << " pixels drawn";
    }
}

TEST_F(DevToolTest, ToolsShareOneFloatingDockAndKeepTheirObjects)
{
    ZDevelopmentToolDlg *tool = openTool();
    ASSERT_NE(tool, nullptr);
    tool->button(QStringLiteral("btn_DebugInfo"))->click();
    QDockWidget *dock = tool->toolDock();
    ASSERT_NE(dock, nullptr);
    auto *panel = qobject_cast<ZDebugInfoPanel *>(dock->widget());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(dock->isFloating());
    // A floating dock is a window of its own: the X server confirms its size
    EXPECT_TRUE(zvtest::waitUntil([&] { return dock->size() == QSize(1070, 780); }, 5000)) << dock->size().width();
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("性能查看"));

    tool->button(QStringLiteral("btn_TestTool"))->click();
    EXPECT_EQ(tool->toolDock(), dock);
    auto *selfTest = qobject_cast<ZAutomaticTestingDlg *>(dock->widget());
    ASSERT_NE(selfTest, nullptr);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("自动化测试"));
    // Sized to the tool's own size (the self-test dialog is 1317 x 822)
    EXPECT_TRUE(zvtest::waitUntil([&] { return dock->size() == QSize(1317, 822); }, 5000)) << dock->size().width();

    tool->button(QStringLiteral("btn_ComProtocol"))->click();
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("中控协议测试"));
    EXPECT_NE(qobject_cast<ZComProtocolTestDlg *>(dock->widget()), nullptr) << "the protocol test panel itself";
    EXPECT_TRUE(zvtest::waitUntil([&] { return dock->size() == QSize(788, 522); }, 5000)) << dock->size().width();
    tool->button(QStringLiteral("btn_DebugInfo"))->click();
    EXPECT_EQ(dock->widget(), panel) << "the same panel again";
    EXPECT_TRUE(zvtest::waitUntil([&] { return dock->size() == QSize(1070, 780); }, 5000));
}

TEST_F(DevToolTest, TheInspectionServerRunsOnceOverTheWindow)
{
    ZDevelopmentToolDlg *tool = openTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(ZDevelopmentToolDlg::spyServer(), nullptr);
    tool->button(QStringLiteral("btn_QSpy"))->click();
    QSpyServer *server = ZDevelopmentToolDlg::spyServer();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->parentWidget(), window);
    tool->button(QStringLiteral("btn_QSpy"))->click();
    EXPECT_EQ(ZDevelopmentToolDlg::spyServer(), server) << "a second click starts nothing";

    EXPECT_TRUE(server->isListening());
    delete server;
    EXPECT_EQ(ZDevelopmentToolDlg::spyServer(), nullptr) << "the pointer follows the server";
}

TEST_F(DevToolTest, ClockReportsShowBothInstantsOrTheFailure)
{
    ZDevelopmentToolDlg *tool = openTool();
    ASSERT_NE(tool, nullptr);
    const QDateTime corrected(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    const QDateTime real(QDate(2026, 12, 31), QTime(23, 59, 58, 5));
    const auto report = [](const QDateTime &adjusted, const QDateTime &clock) {
        return QStringLiteral("%1,%2").arg(adjusted.toMSecsSinceEpoch()).arg(clock.toMSecsSinceEpoch());
    };
    zmsg::post<ZMsg::ClockTick>(nullptr, report(corrected, real));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !tool->realEdit()->toPlainText().isEmpty(); }, 5000));
    EXPECT_EQ(tool->adjustEdit()->toPlainText(), QStringLiteral("校正时钟:2026年3月4日 5时6分7秒89毫秒"));
    EXPECT_EQ(tool->realEdit()->toPlainText(), QStringLiteral("实时时钟:2026年12月31日 23时59分58秒5毫秒"));

    // A text of fewer than two fields is no report: it changes nothing, not even as a failure
    const QDateTime later(QDate(2027, 1, 2), QTime(3, 4, 5, 6));
    zmsg::post<ZMsg::ClockTick>(nullptr, QStringLiteral("error"));
    zmsg::post<ZMsg::ClockTick>(nullptr, QStringLiteral("42"));
    zmsg::post<ZMsg::ClockTick>(nullptr, report(later, real));
    ASSERT_TRUE(zvtest::waitUntil([&] { return tool->adjustEdit()->toPlainText().contains(QLatin1String("2027")); }, 5000));
    EXPECT_TRUE(tool->failureLabel()->text().isEmpty()) << qPrintable(tool->failureLabel()->text());
    EXPECT_EQ(tool->realEdit()->toPlainText(), QStringLiteral("实时时钟:2026年12月31日 23时59分58秒5毫秒"));

    zmsg::post<ZMsg::ClockTick>(nullptr, QStringLiteral("error,3"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !tool->failureLabel()->text().isEmpty(); }, 5000));
    const QString failure = tool->failureLabel()->text();
    EXPECT_TRUE(failure.endsWith(QStringLiteral(" 备端获取基准时钟失败 3"))) << qPrintable(failure);
    EXPECT_TRUE(QTime::fromString(failure.left(8), QStringLiteral("hh:mm:ss")).isValid()) << qPrintable(failure);
    EXPECT_EQ(tool->realEdit()->toPlainText(), QStringLiteral("实时时钟:2026年12月31日 23时59分58秒5毫秒"));
}

} // namespace windowdevtooltest
