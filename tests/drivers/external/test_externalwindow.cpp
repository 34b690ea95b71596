// External control in the running program: the main window's first showing starts the devices
// and loads the DMX mapping file; Art-Net frames from a python3 console change the volume, the
// black-out and the real stage's play state and call pre-plans; the DMX page from the menu learns
// a channel from real datagrams and saves the file when it closes.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "artnetsender.h"
#include "apps/launcher/playpagewidget.h"
#include "zvplaypagecontainers.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "drivers/external/dmx/zdmx.h"
#include "surfaces/externalpanels/zdmxkeyeditwidget.h"
#include "drivers/external/dmx/zdmxmanager.h"
#include "surfaces/externalpanels/zdmxspinbox.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/core/zentrypoints.h"
#include "drivers/external/zexternalcontrolstartup.h"
#include "apps/launcher/zlaunchermonitorcontainer.h"
#include "apps/launcher/zlauncherprogramcontainer.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zmonitormanager.h"
#include "surfaces/mainwindow/zorvanewindow.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "actions/user/zusercallerimpl.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

using namespace externaltest;

namespace {

// Runs act on the next modal frame that holds a T, from that frame's own event loop.
template <class T>
void onNextFrame(const std::function<void(ZFrameDialog *, T *)> &act)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        ZFrameDialog *frame = zvtest::activeFrameDialog();
        T *content = frame ? frame->findChild<T *>() : nullptr;
        if (!content)
            return;
        timer->stop();
        timer->deleteLater();
        act(frame, content);
    });
    timer->start(20);
}

// The DMX file an operator saved before: volume on channel 1, black-out on 2, play/pause on 3,
// next group on 4, pre-plan key 1 on 5 (all others unbound).
void writeMappingFile()
{
    ZDataPack root;
    root.setName(QStringLiteral("ExternalControlCfg"));
    root.setValue(QStringLiteral("device"), QStringLiteral("Dmx"));
    root.setValue(QStringLiteral("version"), QStringLiteral("1.1"));
    const struct
    {
        int id, chno, action, mode;
    } items[] = {{ECID_GlobalVolume, 0, 0, 1}, {ECID_Black, 1, 2, 1}, {ECID_GlobalPlay, 2, 2, 0},
                 {ECID_NextGroup, 3, 2, 0},    {ECID_Plan1, 4, 1, 0}};
    for (const auto &entry : items) {
        ZDataPack item;
        item.setName(QStringLiteral("cfgItem"));
        item.setValue(QStringLiteral("invokeID"), entry.id);
        item.setValue(QStringLiteral("chno"), entry.chno);
        item.setValue(QStringLiteral("action"), entry.action);
        item.setValue(QStringLiteral("mode"), entry.mode);
        item.setValue(QStringLiteral("modeSelect"), true);
        item.setValue(QStringLiteral("range"), 100);
        root.appendChild(item);
    }
    QDir().mkpath(ZConfiger::getAppDataPath());
    QFile file(ZDmxManager::configPath(QString()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(root.toBase64().toLatin1());
}

class ExternalControlWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
        config->setConfigValue(QStringLiteral("WindowLayout"), QString());
        config->setConfigValue(QStringLiteral("DrawLine"), false);
        config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
        config->setConfigValue(QStringLiteral("RT_Locked"), false);
        config->setConfigValue(QStringLiteral("RealMode"), true);
        config->setConfigValue(QStringLiteral("Volume"), 20);
        ZDmx::setListenPort(freeUdpPort());
        writeMappingFile();
        window = qobject_cast<ZorvaneWindow *>(CreateZorvane(kZorvaneStartupKey));
        ASSERT_NE(window, nullptr);
        StageManagerGetter()->createDefaultStages();
        containers.attach();
    }
    void TearDown() override { containers.detach(); }
    // One frame from the console with these channels set (the others 0).
    void console(const QList<QPair<int, int>> &channels)
    {
        const SendResult result = sendDatagrams(ZDmx::instance()->boundPort(), {artDmx(0, frame(channels))}, 50);
        ASSERT_TRUE(result.ran) << qPrintable(result.error);
        EXPECT_EQ(result.replies, 0);
    }

    QTemporaryDir folder;
    zvtest::PlayPageContainers containers;
    ZorvaneWindow *window = nullptr;
};

} // namespace

TEST_F(ExternalControlWindow, AnArtNetConsoleRunsTheShowAndTheDmxPageLearnsFromIt)
{
    EXPECT_FALSE(externalControlStarted());
    window->resize(1600, 900);
    window->show();
    window->showPage(ZorvaneWindow::StartPage);
    ASSERT_TRUE(zvtest::waitUntil([this] { return window->isVisible(); }, 10000));
    // The first showing started the receiver and loaded the operator's file
    ASSERT_TRUE(externalControlStarted());
    ZDmxManager *manager = ZDmxManager::instance();
    EXPECT_EQ(manager->invokeConf(ECID_GlobalVolume).chno, 0);
    EXPECT_EQ(manager->invokeConf(ECID_Plan1).chno, 4);
    ASSERT_EQ(ZDmx::instance()->boundPort(), ZDmx::listenPort());

    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(folder.filePath(QStringLiteral("console.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    window->showPage(ZorvaneWindow::PlayPage);
    ZStageItem *real = StageManagerGetter()->findStage(ZStageIds::OutputStage);
    ASSERT_NE(real, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !real->programList().isEmpty(); }, 10000));
    ZConfiger *config = ZConfiger::instance();

    // The first frame only records; the volume fader at 128 gives 50
    console({});
    console({{1, 128}});
    EXPECT_TRUE(zvtest::waitUntil([config] { return config->getConfigInt(QStringLiteral("Volume")) == 50; }, 10000))
        << config->getConfigInt(QStringLiteral("Volume"));

    // Black-out switch: up asks for "not black" (nothing), down for black
    console({{1, 128}, {2, 255}});
    console({{1, 128}, {2, 0}});
    EXPECT_TRUE(zvtest::waitUntil([config] { return config->getConfigBool(QStringLiteral("RT_BlackOutput")); }, 15000));
    console({{1, 128}, {2, 255}});
    EXPECT_TRUE(zvtest::waitUntil([config] { return !config->getConfigBool(QStringLiteral("RT_BlackOutput")); }, 15000));

    // Play/pause switch of the real side: up pauses, down plays
    console({{1, 128}, {2, 255}, {3, 255}});
    EXPECT_TRUE(zvtest::waitUntil([real] { return real->playState() != 0; }, 10000)) << real->playState();
    console({{1, 128}, {2, 255}, {3, 0}});
    EXPECT_TRUE(zvtest::waitUntil([real] { return real->playState() == 0; }, 10000)) << real->playState();

    // Next group: with none current, the pre-plan panel makes row 0 current; the operator stores the stage as a pre-plan there, and key 1
    // then calls it onto the real stage
    int fader = 255;
    console({{1, 128}, {2, 255}, {4, fader}});
    ASSERT_TRUE(zvtest::waitUntil([] { return ZMediaManager::instance()->currentGroup() != nullptr; }, 10000));
    ZMediaGroup *group = ZMediaManager::instance()->currentGroup();
    // It is the last group of the list: a further move changes nothing
    ASSERT_EQ(group->indexInParent(), group->parentNode()->childCount() - 1);
    fader = 0;
    console({{1, 128}, {2, 255}, {4, fader}});
    zvtest::waitUntil([] { return false; }, 300);
    EXPECT_EQ(ZMediaManager::instance()->currentGroup(), group);
    ZUserCallerImpl::instance()->addPreplanFromStage(real->guid(), QStringLiteral("开场"), group->guid(), 1, 0, 1);
    ASSERT_TRUE(zvtest::waitUntil([group] { return group->childCount() > 0; }, 10000));
    auto *first = qobject_cast<ZPrePlanMediaItem *>(group->children().first());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(ZMediaManager::instance()->currentRealPrePlan(), first);
    console({{1, 128}, {2, 255}, {4, fader}, {5, 200}});
    EXPECT_TRUE(zvtest::waitUntil(
        [real, first] {
            for (ZProgramItem *program : real->programList()) {
                ZPrePlanMediaItem *from = program->fromPreplan();
                // A called pre-plan plays as a clone of itself
                if (from && (from == first || from->cloneSource(true) == first))
                    return ZMediaManager::instance()->currentRealPrePlan() == first;
            }
            return false;
        },
        15000));

    // The DMX page from the menu: learning off changes nothing; on, the console's channel 7
    // binds "全局停止"
    const QString mappingFile = ZDmxManager::configPath(QString());
    QFile::remove(mappingFile);
    QString learntText;
    QString untouchedText;
    bool boxEnabledBefore = true;
    onNextFrame<ZDmxKeyEditWidget>([&](ZFrameDialog *frame, ZDmxKeyEditWidget *page) {
        EXPECT_EQ(page->tabWidget()->count(), 2);
        EXPECT_EQ(page->tabWidget()->tabText(0), QStringLiteral("通用"));
        EXPECT_EQ(page->tabWidget()->tabText(1), QStringLiteral("预案调用"));
        QTableWidget *table = page->tableWidget();
        ASSERT_EQ(table->item(1, 0)->text().trimmed(), QStringLiteral("全局停止"));
        table->setCurrentCell(1, 0);
        boxEnabledBefore = page->channelBox()->isEnabled();
        console({{1, 128}, {2, 255}, {4, fader}, {5, 200}, {7, 60}});
        zvtest::waitUntil([] { return false; }, 150);
        untouchedText = table->item(1, 2)->text();
        page->studyButton()->click();
        EXPECT_TRUE(page->channelBox()->isEnabled());
        console({{1, 128}, {2, 255}, {4, fader}, {5, 200}, {7, 90}});
        zvtest::waitUntil([table] { return !table->item(1, 2)->text().isEmpty(); }, 5000);
        learntText = table->item(1, 2)->text();
        frame->reject();
    });
    ZDynamicMenu::execCommand(2091);
    EXPECT_FALSE(boxEnabledBefore);
    EXPECT_TRUE(untouchedText.isEmpty()) << qPrintable(untouchedText);
    EXPECT_EQ(learntText, QStringLiteral("Ch7"));
    EXPECT_EQ(manager->invokeConf(ECID_GlobalStop).chno, 6);
    EXPECT_FALSE(manager->studying()) << "closing ends learning";
    EXPECT_TRUE(QFile::exists(mappingFile)) << "a changed table is saved when the page closes";

    // Opened and closed without a change: no file is written
    QFile::remove(mappingFile);
    onNextFrame<ZDmxKeyEditWidget>([](ZFrameDialog *frame, ZDmxKeyEditWidget *) { frame->reject(); });
    ZDynamicMenu::execCommand(2091);
    EXPECT_FALSE(QFile::exists(mappingFile));
}
