// The console protocol test panel against the real show of the main window: "黑屏" and
// "取消黑屏" switch the output's black-out through the console protocol, the protocol's answers
// stay with the panel's own device, and the text commands reach the protocol of the panel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>
#include <QTemporaryDir>

#include "surfaces/dialogs/settings/zcomprotocoltestdlg.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zentrypoints.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/project/document/zprojectmanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"
#include "actions/user/zusercallerimpl.h"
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
    static ZStageItem *outputStage() { return StageManagerGetter()->findStage(ZStageIds::OutputStage); }
    void click(ZComProtocolTestDlg &panel, const char *name)
    {
        // A switch asked while another one still runs is refused, as from a console
        ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 15000));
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

// The text row: "暂停" halts the output stage, "播放" runs it, "跳转到预案" calls the numbered
// pre-plan, all through the text commands of the panel's network device
TEST_F(PanelOnTheShow, TheTextRowHaltsRunsAndJumpsToACue)
{
    ASSERT_TRUE(openProject());
    ZStageItem *real = outputStage();
    ZMediaGroup *library = ZMediaManager::instance()->topGroup(ZMediaManager::PrePlanGroupType);
    ASSERT_NE(library, nullptr);
    const QList<ZMediaGroup *> groups =
        library->findChildren<ZMediaGroup>([](ZMediaGroup *g) { return !g->isKVGroup(); }, false);
    ASSERT_FALSE(groups.isEmpty());
    const int before = findPrePlans(library, true).size();
    ZUserCallerImpl::instance()->addPreplanFromStage(real->guid(), QStringLiteral("第一"), groups.first()->guid(), 1, 0, 1);
    ZUserCallerImpl::instance()->addPreplanFromStage(real->guid(), QStringLiteral("第二"), groups.first()->guid(), 1, 0, 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return findPrePlans(library, true).size() == before + 2; }, 10000));
    const QList<ZPrePlanMediaItem *> all = findPrePlans(library, true);
    ZPrePlanMediaItem *second = groups.first()->prePlanAt(groups.first()->childCount() - 1);
    ASSERT_NE(second, nullptr);

    // Always usable: no configuration sent
    ZComProtocolTestDlg panel;
    panel.findChild<QSpinBox *>(QStringLiteral("spinBoxCue"))->setValue(all.indexOf(second));
    click(panel, "btnTextGoto");
    EXPECT_TRUE(zvtest::waitUntil([&] { return ZMediaManager::instance()->currentRealPrePlan() == second; }, 15000));
    ZProgramItem *shown = real->mainProgram();
    ASSERT_NE(shown, nullptr);
    click(panel, "btnTextHalt");
    EXPECT_TRUE(zvtest::waitUntil([shown] { return !shown->isProgramPlaying(); }, 10000));
    click(panel, "btnTextRun");
    EXPECT_TRUE(zvtest::waitUntil([shown] { return shown->isProgramPlaying(); }, 10000));
}

} // namespace protocolpanelwindowtest
