// The console protocol test panel against the real show of the main window: "黑屏" and
// "取消黑屏" switch the output's black-out through the console protocol, the protocol's answers
// stay with the panel's own device, and the text commands reach the protocol of the panel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QTemporaryDir>

#include "zcomprotocoltestdlg.h"
#include "zconfiger.h"
#include "zentrypoints.h"
#include "zmediagroup.h"
#include "zorvanewindow.h"
#include "zprojectmanager.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "zstageobjects.h"
#include "zvplaypagecontainers.h"
#include "zvtestenv.h"

namespace protocolpanelwindowtest {

class PanelOnTheShow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
        config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
        config->setConfigValue(QStringLiteral("RT_Locked"), false);
        config->setConfigValue(QStringLiteral("RealMode"), true);
        config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
        window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
        ASSERT_NE(window, nullptr);
        StageManagerGetter()->createDefaultStages();
        containers.attach();
    }
    void TearDown() override { containers.detach(); }

    bool openProject()
    {
        window->resize(1600, 900);
        window->show();
        if (!zvtest::waitUntil([this] { return window->isVisible(); }, 10000))
            return false;
        ZProjectManager *projects = ZProjectManager::instance();
        projects->newProject(folder.filePath(QStringLiteral("panel.Vox")), QStringLiteral("空白工程"));
        if (!zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000))
            return false;
        window->showPage(ZorvaneWindow::PlayPage);
        ZStageItem *real = StageManagerGetter()->findStage(ZStageIds::OutputStage);
        return real && zvtest::waitUntil([&] { return !real->programList().isEmpty(); }, 10000);
    }
    void click(ZComProtocolTestDlg &panel, const char *name)
    {
        auto *button = panel.findChild<QAbstractButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    QTemporaryDir folder;
    zvtest::PlayPageContainers containers;
    ZorvaneWindow *window = nullptr;
};

TEST_F(PanelOnTheShow, BlackScreenSwitchesTheOutputOverEitherConnection)
{
    ASSERT_TRUE(openProject());
    ZConfiger *config = ZConfiger::instance();
    ZComProtocolTestDlg panel;
    for (int connection : {0, 1}) {
        panel.findChild<QComboBox *>(QStringLiteral("comboBoxType"))->setCurrentIndex(connection);
        click(panel, "btnCfg");
        ZLocalControlDev *device = connection == 0 ? panel.serialDevice() : panel.networkDevice();
        const int replies = device->writeCount();
        click(panel, "btnBlackScreen");
        EXPECT_TRUE(zvtest::waitUntil([config] { return config->getConfigBool(QStringLiteral("RT_BlackOutput")); }, 15000))
            << connection;
        // The protocol answers the panel's device, which keeps the answer
        ASSERT_TRUE(zvtest::waitUntil([&] { return device->writeCount() > replies; }, 5000)) << connection;
        const QByteArray answer = device->lastWritten();
        ASSERT_GT(answer.size(), 5) << connection;
        EXPECT_EQ(quint8(answer.at(5)), 0x11) << connection;
        click(panel, "btnUnBlackScreen");
        EXPECT_TRUE(zvtest::waitUntil([config] { return !config->getConfigBool(QStringLiteral("RT_BlackOutput")); }, 15000))
            << connection;
        // The switch both ways
        click(panel, "btnBlackScreenReverse");
        EXPECT_TRUE(zvtest::waitUntil([config] { return config->getConfigBool(QStringLiteral("RT_BlackOutput")); }, 15000));
        click(panel, "btnBlackScreenReverse");
        EXPECT_TRUE(zvtest::waitUntil([config] { return !config->getConfigBool(QStringLiteral("RT_BlackOutput")); }, 15000));
    }
}

} // namespace protocolpanelwindowtest
