#include <gtest/gtest.h>

#include "base/core/zservicehooks.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "chromefixtures.h"
#include "zvmessagelog.h"
#include "model/media/st_mediainfostru.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/widgets/zdeviceselectionwidget.h"
#include "surfaces/dialogs/settings/zglobaldisplayparamwidget.h"
#include <QSlider>
#include "surfaces/views/zdisplaystatuswidget.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zmediatypes.h"
#include "base/core/zutility.h"
#include "surfaces/views/zhostcustomstatuswidget.h"
#include "testcontainer.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "model/show/zprogramfileitembase.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "model/stage/zpushstreammanager.h"
#include "model/rects/zrenderrectframe.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "surfaces/views/ztoolbar.h"
#include "zvtestenv.h"
#include "base/core/zmessages.h"

namespace chrometest {

class ToolBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = ZConfiger::instance();
        for (const char *key : {"ShowFPS", "ExeName", "0SlaveAutoConnect"})
            saved.insert(QString::fromLatin1(key), config->configVariant(QString::fromLatin1(key)));
        config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
        manager = ZShortCutManager::instance();
        scope = new QWidget;
        manager->setDefaultScope(scope);
        for (const QString &name : keys)
            manager->registerShortCut(name, QKeySequence(name), [this, name] { fired << name; });
    }
    void TearDown() override
    {
        delete bar;
        for (const QString &name : keys)
            manager->unregisterShortCut(name);
        manager->setDefaultScope(nullptr);
        delete scope;
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            config->setConfigValue(it.key(), it.value());
    }
    ZToolBar *makeBar()
    {
        bar = new ZToolBar;
        bar->setupButtons();
        return bar;
    }

    const QStringList keys{QStringLiteral("Ctrl+N"), QStringLiteral("Ctrl+O"), QStringLiteral("Ctrl+S"),
                           QStringLiteral("Ctrl++"), QStringLiteral("Ctrl+-"), QStringLiteral("Ctrl+R"),
                           QStringLiteral("F6")};
    ZConfiger *config = nullptr;
    QMap<QString, QVariant> saved;
    ZShortCutManager *manager = nullptr;
    QWidget *scope = nullptr;
    ZToolBar *bar = nullptr;
    QStringList fired;
};

TEST_F(ToolBarTest, FourteenButtonsInOrderAndSevenFireTheirKeysByName)
{
    config->setConfigValue(QStringLiteral("ShowFPS"), false);
    makeBar();
    const QStringList texts{"新建工程[Ctrl+N]", "打开工程[Ctrl+O]", "保存工程[Ctrl+S]", "画布+[Ctrl++]", "画布-[Ctrl+-]",
                            "回原点[Ctrl+R]", "显示帧率", "全局输出亮度/对比度", "打开全部显示口", "关闭全部显示口",
                            "更新从端", "连接从端", "连接备端", "更新[F6]"};
    for (int row = 1; row <= 14; ++row) {
        ASSERT_NE(bar->buttonAction(row), nullptr) << row;
        EXPECT_EQ(bar->buttonAction(row)->text(), texts.at(row - 1)) << row;
        EXPECT_EQ(bar->button(row)->defaultAction(), bar->buttonAction(row)) << row;
        EXPECT_EQ(bar->button(row)->parentWidget(), bar) << row;
        EXPECT_TRUE(bar->button(row)->isEnabled()) << row;
    }
    EXPECT_EQ(bar->buttonAction(15), nullptr);
    EXPECT_EQ(bar->objectName(), "ZToolBar");
    EXPECT_EQ(ZMsgEngine::instance()->idsOf(bar), QVector<int>{2514});
    for (int row : {1, 2, 3, 4, 5, 6, 14})
        bar->button(row)->click();
    EXPECT_EQ(fired, keys);
    for (int row : {7, 12, 13})
        EXPECT_TRUE(bar->buttonAction(row)->isCheckable()) << row;
}

TEST_F(ToolBarTest, TheFrameRateButtonFollowsShowFpsAndDrivesTheProgramFileOverlays)
{
    // A program file's rectangle with its frame, and a rectangle of no program file
    st_MediaInfoStru info;
    info.type = MT_Video;
    info.name = QStringLiteral("clip");
    ZFileMediaItem media(info);
    ZProgramFileItemBase file(ZSafeObjectRegistry::createGuid(), &media);
    st_RenderRectInfo fileInfo;
    fileInfo.owner = &file;
    auto *frame = new ZRenderRectFrame(st_RenderRectInfo());
    fileInfo.renderFrame = frame;
    ZRenderRectManager *rects = ZRenderRectManager::instance();
    ZRenderRectBase *fileRect = rects->addRenderRect(fileInfo);
    auto *otherFrame = new ZRenderRectFrame(st_RenderRectInfo());
    st_RenderRectInfo otherInfo;
    otherInfo.renderFrame = otherFrame;
    ZRenderRectBase *other = rects->addRenderRect(otherInfo);

    config->setConfigValue(QStringLiteral("ShowFPS"), true);
    makeBar();
    QAction *fps = bar->buttonAction(7);
    EXPECT_TRUE(fps->isChecked());
    EXPECT_EQ(fps->text(), QStringLiteral("隐藏帧率"));
    EXPECT_TRUE(frame->isFPSVisible());
    EXPECT_FALSE(otherFrame->isFPSVisible());
    const QImage open = fps->icon().pixmap(30, 30).toImage();
    EXPECT_EQ(open, iconFromImageStrip(QStringLiteral(":/toolbar/Resources/toolbar/btn_fpsopen_dis_nor_hot_pre.png"))
                        .pixmap(30, 30).toImage());

    bar->button(7)->click();
    EXPECT_FALSE(fps->isChecked());
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("ShowFPS")));
    EXPECT_EQ(fps->text(), QStringLiteral("显示帧率"));
    EXPECT_FALSE(frame->isFPSVisible());
    EXPECT_NE(fps->icon().pixmap(30, 30).toImage(), open);
    bar->button(7)->click();
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("ShowFPS")));
    EXPECT_TRUE(frame->isFPSVisible());
    EXPECT_FALSE(otherFrame->isFPSVisible());
    // An opened file gives its rectangle the rate's source and the setting: its frame, which
    // draws the rate, gets both
    int sourceObject = 0;
    auto *source = reinterpret_cast<IZorvaneRenderObject *>(&sourceObject);
    fileRect->setFPSSource(source);
    EXPECT_EQ(frame->fpsSource(), source);
    fileRect->setFPSVisible(false);
    EXPECT_FALSE(frame->isFPSVisible());
    fileRect->setFPSVisible(true);
    EXPECT_TRUE(frame->isFPSVisible());
    rects->removeRenderRect(fileRect);
    rects->removeRenderRect(other);
}

TEST_F(ToolBarTest, TheBrightnessButtonRunsThePanelInAFrameWithoutButtons)
{
    makeBar();
    bool seen = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto *frame = qobject_cast<ZFrameDialog *>(modal);
        if (!frame)
            frame = modal->findChild<ZFrameDialog *>();
        if (!frame)
            return;
        closer.stop();
        seen = frame->findChild<ZGlobalDisplayParamWidget *>() != nullptr && frame->windowTitle() == QStringLiteral("全局输出亮度/对比度");
        for (int value : {ZFrameDialog::Ok, ZFrameDialog::Cancel})
            EXPECT_TRUE(!frame->button(ZFrameDialog::StandardButton(value)) || frame->button(ZFrameDialog::StandardButton(value))->isHidden());
        frame->findChild<ZGlobalDisplayParamWidget *>()->brightnessSlider()->setValue(35);
        frame->reject();
    });
    closer.start(20);
    bar->button(8)->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(config->getConfigInt(QStringLiteral("RT_OutputBrightness")), 35);
    config->setConfigValue(QStringLiteral("RT_OutputBrightness"), 0);
}

TEST_F(ToolBarTest, StudyDisablesTheNetworkRowsAndAutoConnectConnectsSlavesAtStart)
{
    ScriptedClient client;
    NetworkScope scope(&client, 2);
    ZSDNetwork::instance()->setConnections(8, {QStringLiteral("10.0.0.5:Vox")});
    config->setConfigValue(QStringLiteral("0SlaveAutoConnect"), true);
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Study"));
    makeBar();
    for (int row = 1; row <= 14; ++row)
        EXPECT_EQ(bar->button(row)->isEnabled(), row < 11) << row;
    EXPECT_FALSE(bar->buttonAction(12)->isChecked());
    EXPECT_FALSE(ZSDNetwork::instance()->isRelationEnabled(8));
    delete bar;

    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
    makeBar();
    EXPECT_TRUE(bar->buttonAction(12)->isChecked());
    EXPECT_EQ(bar->buttonAction(12)->text(), QStringLiteral("断开主从连接"));
    EXPECT_TRUE(ZSDNetwork::instance()->isRelationEnabled(8));
    EXPECT_EQ(client.madeConnections.value(8), QStringList{QStringLiteral("10.0.0.5:Vox")});

    // 2514 unchecks the slave and backup connections
    ZSDNetwork::instance()->setConnections(4, {QStringLiteral("10.0.0.9:Vox")});
    bar->buttonAction(13)->trigger();
    EXPECT_TRUE(ZSDNetwork::instance()->isRelationEnabled(4));
    EXPECT_EQ(bar->buttonAction(13)->text(), QStringLiteral("断开主备连接"));
    zmsg::post<ZMsg::NetworkConnectionsChanged>(
        nullptr, ZNetConnectRoleMessage(ZSDNetwork::instance()->role(), 0), false);
    EXPECT_FALSE(bar->buttonAction(12)->isChecked());
    EXPECT_FALSE(bar->buttonAction(13)->isChecked());
    EXPECT_EQ(bar->buttonAction(12)->text(), QStringLiteral("连接从端"));
    EXPECT_EQ(bar->buttonAction(13)->text(), QStringLiteral("连接备端"));
    EXPECT_FALSE(ZSDNetwork::instance()->isRelationEnabled(8 | 4));
    EXPECT_EQ(client.madeConnections.value(8), QStringList());
}

// "连接从端" and "连接备端" with no host set to connect to say so, stay off and switch no relation
// on; a start that connects the slaves by itself with none set stays off without a word
TEST_F(ToolBarTest, ConnectingWithNothingToConnectSaysSoAndStaysOff)
{
    ScriptedClient client;
    NetworkScope scope(&client, 2);
    ZSDNetwork::instance()->setConnections(8, {});
    ZSDNetwork::instance()->setConnections(4, {});
    QStringList tips;
    ZServiceHooks::showTip = [&tips](ZServiceHooks::TipKind, const QString &title, const QString &text) {
        tips << title + QStringLiteral(": ") + text;
        return int(ZServiceHooks::Ok);
    };
    config->setConfigValue(QStringLiteral("0SlaveAutoConnect"), true);
    makeBar();
    EXPECT_FALSE(bar->buttonAction(12)->isChecked());
    EXPECT_TRUE(tips.isEmpty()) << tips.join('|').toStdString();
    const struct
    {
        int row;
        int relation;
        const char *tip;
    } cases[] = {{12, 8, "连接从端: 没有设置从端，无法连接从端。"}, {13, 4, "连接备端: 没有设置备端IP，无法连接备端。"}};
    for (const auto &c : cases) {
        tips.clear();
        const QIcon off = bar->buttonAction(c.row)->icon();
        bar->button(c.row)->click();
        EXPECT_FALSE(bar->buttonAction(c.row)->isChecked()) << c.row;
        EXPECT_FALSE(bar->button(c.row)->isChecked()) << c.row;
        EXPECT_EQ(bar->buttonAction(c.row)->icon().cacheKey() == off.cacheKey() ||
                      bar->buttonAction(c.row)->icon().pixmap(16).toImage() == off.pixmap(16).toImage(),
                  true)
            << "the icon does not light: " << c.row;
        EXPECT_FALSE(ZSDNetwork::instance()->isRelationEnabled(c.relation)) << c.row;
        EXPECT_EQ(tips, QStringList{QString::fromUtf8(c.tip)});
    }
    ZServiceHooks::reset();
}

TEST_F(ToolBarTest, ChosenSlavesThatTheNetworkListsGoToTheUpdateAndCancelSendsNone)
{
    ScriptedClient client;
    NetworkScope scope(&client, 2);
    client.node(QStringLiteral("10.0.0.5:Vox"), QStringLiteral("左屏"), QStringLiteral("10.0.0.5"), 8);
    client.node(QStringLiteral("10.0.0.6:Vox"), QStringLiteral("右屏"), QStringLiteral("10.0.0.6"), 8);
    client.reported[8] = QStringList{QStringLiteral("10.0.0.5:Vox")};
    ZSDNetwork::instance()->setConnections(8, {QStringLiteral("10.0.0.5:Vox"), QStringLiteral("10.0.0.6:Vox")});
    makeBar();
    QList<QStringList> updates;
    bar->setSlaveUpdater([&updates](const QStringList &names) { updates << names; });

    answerNextDialog(ZFrameDialog::Cancel);
    bar->button(11)->click();
    answerNextDialog(ZFrameDialog::Ok);
    bar->button(11)->click();
    ASSERT_EQ(updates.size(), 2);
    EXPECT_TRUE(updates.at(0).isEmpty());
    // Both were configured and so preselected; only the one the network lists is kept
    EXPECT_EQ(updates.at(1), QStringList{QStringLiteral("10.0.0.5:Vox")});
}

// The push-stream manager is the process's: a stop another test set going (its project closed)
// has ended and its outcome has been delivered before a test reads or reports a state
void settlePushStreams()
{
    ZPushStreamManager *pushes = ZMonitorManager::instance()->pushStreamManager();
    if (pushes)
        EXPECT_TRUE(zvtest::waitUntil([&] { return !pushes->isTaskRunning(); }, 5000));
}

class HostStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settlePushStreams();
        config = ZConfiger::instance();
        savedName = config->configVariant(QStringLiteral("EquipmentName"));
    }
    void TearDown() override
    {
        config->setConfigValue(QStringLiteral("EquipmentName"), savedName);
        // The push-stream manager is the process's: a state a test reported goes back to off
        ZPushStreamManager *pushes = ZMonitorManager::instance()->pushStreamManager();
        if (pushes && pushes->state() != PushStreamOff) {
            pushes->stop();
            EXPECT_TRUE(zvtest::waitUntil([&] { return pushes->state() == PushStreamOff && !pushes->isTaskRunning(); }, 5000));
        }
    }
    QString iconOf(const ZHostCustomStatusWidget &item, int i) const
    {
        const QPixmap shown = item.slaveIcons().at(i)->pixmap(Qt::ReturnByValue);
        for (bool connected : {false, true}) {
            for (bool synced : {false, true}) {
                const QString name = ZHostCustomStatusWidget::slaveIconName(connected, synced);
                if (QPixmap(QStringLiteral(":/footer/Resources/footer/") + name).toImage() == shown.toImage())
                    return name;
            }
        }
        return QString();
    }

    ZConfiger *config = nullptr;
    QVariant savedName;
};

TEST_F(HostStatusTest, SlaveIconsFollowConnectionAndClockSynchronisation)
{
    ScriptedClient client;
    NetworkScope scope(&client, 2);
    const QString slave = QStringLiteral("10.0.0.5:Vox");
    client.node(slave, QStringLiteral("左屏"), QStringLiteral("10.0.0.5"), 8);
    client.reported[8] = QStringList{slave};
    ZSDNetwork::instance()->setConnections(8, {slave});
    ZSDNetwork::instance()->enableRelation(8, true);
    ZHostCustomStatusWidget item;
    ASSERT_EQ(item.slaveIcons().size(), 1);
    EXPECT_EQ(iconOf(item, 0), QStringLiteral("icon_cong_shiyibu.png"));
    EXPECT_EQ(item.slaveIcons().at(0)->toolTip(), QStringLiteral("名称:左屏 (10.0.0.5)"));
    EXPECT_EQ(item.slaveIcons().at(0)->whatsThis(), slave);

    zmsg::post<ZMsg::ClockSynced>(nullptr, slave, false);
    zmsg::post<ZMsg::ClockSynced>(nullptr, slave, false);
    EXPECT_EQ(iconOf(item, 0), QStringLiteral("icon_cong_nor.png"));
    // Two reports and one disconnection leave it synchronised
    zmsg::post<ZMsg::NodeFound>(nullptr, ZNetFoundMessage(client.nodes.value(slave), slave), false);
    EXPECT_EQ(item.syncedHosts(), QStringList{slave});
    client.reported[8].clear();
    zmsg::post<ZMsg::NodeLost>(nullptr, ZNetFoundMessage(client.nodes.value(slave), slave), false);
    EXPECT_EQ(iconOf(item, 0), QStringLiteral("icon_cong_error.png"));
    client.reported[8] = QStringList{slave};
    zmsg::post<ZMsg::ConnectionsConfigured>(nullptr, false);
    EXPECT_EQ(iconOf(item, 0), QStringLiteral("icon_cong_shiyibu.png"));

    // Relationship 8 off: the row stays empty
    ZSDNetwork::instance()->enableRelation(8, false);
    zmsg::post<ZMsg::ConnectionsConfigured>(nullptr, false);
    EXPECT_TRUE(item.slaveIcons().isEmpty());
}

TEST_F(HostStatusTest, RoleViewsShowThePeersOfTheRole)
{
    ScriptedClient client;
    NetworkScope scope(&client, 2);
    client.local.name = QStringLiteral("主机");
    client.local.address = QHostAddress(QStringLiteral("10.0.0.1"));
    client.node(QStringLiteral("10.0.0.9:Vox"), QStringLiteral("备机"), QStringLiteral("10.0.0.9"), 4);
    client.node(QStringLiteral("10.0.0.7:Ctl"), QStringLiteral("控制台"), QStringLiteral("10.0.0.7"), 1);
    ZSDNetwork::instance()->setConnections(4, {QStringLiteral("10.0.0.9:Vox")});
    ZHostCustomStatusWidget item;
    item.show();
    const auto &ui = item.ui();
    // A master without relationship 4 hides the backup even when one is configured
    EXPECT_TRUE(ui.frame_backup->isHidden());
    EXPECT_TRUE(ui.label_custom->isHidden());
    EXPECT_EQ(ui.label_custom->text(), QStringLiteral("无控制端连接"));
    EXPECT_EQ(ui.label_masterInfo->text(), QStringLiteral("本机:主机 (10.0.0.1)"));

    ZSDNetwork::instance()->enableRelation(4, true);
    client.reported[4] = QStringList{QStringLiteral("10.0.0.9:Vox")};
    client.reported[1] = QStringList{QStringLiteral("10.0.0.7:Ctl")};
    zmsg::post<ZMsg::NetworkConnectionsChanged>(
        nullptr, ZNetConnectRoleMessage(ZSDNetwork::instance()->role(), 0), false);
    EXPECT_FALSE(ui.frame_backup->isHidden());
    EXPECT_EQ(ui.label_backupInfo->text(), QStringLiteral("备端:备机(10.0.0.9)"));
    EXPECT_EQ(ui.label_backupInfo->styleSheet(), QStringLiteral("color: yellow"));
    EXPECT_FALSE(ui.label_custom->isHidden());
    EXPECT_EQ(ui.label_custom->text(), QStringLiteral("控制端:控制台(10.0.0.7) "));
    EXPECT_EQ(ui.pushButton_custom->toolTip(), ui.label_custom->text());
    zmsg::post<ZMsg::ClockSynced>(nullptr, QStringLiteral("10.0.0.9:Vox"), false);
    EXPECT_EQ(ui.label_backupInfo->styleSheet(), QStringLiteral("color: white"));

    // A slave shows its master
    ZSDNetwork::instance()->setRole(8);
    client.node(QStringLiteral("10.0.0.1:Vox"), QStringLiteral("主机"), QStringLiteral("10.0.0.1"), 2);
    client.reported[2] = QStringList{QStringLiteral("10.0.0.1:Vox")};
    item.refreshRoleView();
    EXPECT_TRUE(ui.frame_host->isHidden());
    EXPECT_TRUE(ui.frame_backup->isHidden());
    EXPECT_EQ(ui.label_custom->text(), QStringLiteral("主端:主机(10.0.0.1) "));
    // A backup host without a master
    ZSDNetwork::instance()->setRole(4);
    client.reported[2].clear();
    item.refreshRoleView();
    EXPECT_EQ(ui.label_backupInfo->text(), QStringLiteral("无主端连接"));
}

TEST_F(HostStatusTest, TheNameIsCutAtTwentyAndTheButtonsPostTheirMessages)
{
    config->setConfigValue(QStringLiteral("EquipmentName"), QStringLiteral("一二三四五六七八九十一二三四五六七八九十廿"));
    ZHostCustomStatusWidget item;
    EXPECT_TRUE(item.ui().label_masterInfo->text().startsWith(
        QStringLiteral("本机名称:一二三四五六七八九十一二三四五六七八九十... (")));
    config->setConfigValue(QStringLiteral("EquipmentName"), QStringLiteral("一二三四五六七八九十一二三四五六七八九十"));
    item.initView();
    EXPECT_TRUE(item.ui().label_masterInfo->text().startsWith(
        QStringLiteral("本机名称:一二三四五六七八九十一二三四五六七八九十 (")));
    EXPECT_TRUE(item.ui().frame_pushStream->isHidden());
    EXPECT_TRUE(item.ui().pushButton_setting->isHidden());
    EXPECT_EQ(ZMsgEngine::instance()->idsOf(&item), (QVector<int>{2401, 2514, 2516, 2517, 2518, 2515, 1103, 2801}));
    zvtest::MessageLog<ZMsg::OpenConnectionSettings, ZMsg::OpenSlaveManagement> probe;
    item.onCustomManagePushButtonClicked();
    item.onSettingConnectClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.count<ZMsg::OpenSlaveManagement>(), 1);
    EXPECT_EQ(probe.count<ZMsg::OpenConnectionSettings>(), 1);
}

TEST_F(HostStatusTest, ThePushStateFollowsTheEngineReports)
{
    ZPushStreamManager *pushes = ZMonitorManager::instance()->pushStreamManager();
    ASSERT_NE(pushes, nullptr);
    ZHostCustomStatusWidget item;
    EXPECT_TRUE(item.ui().frame_pushStream->isHidden());
    const struct
    {
        int reported;
        const char *text;
        const char *style;
    } cases[] = {{7, "推流失败", "color:#ec3535"}, {4, "重连中", "color:white"}, {5, "推流中", "color:#00ffd3"}};
    for (const auto &c : cases) {
        // The engine's report reaches the push-stream manager, which announces the state with 2801
        zmsg::sendTo<ZMsg::PushStreamState>(pushes, c.reported, false);
        ASSERT_TRUE(zvtest::waitUntil([&] { return item.ui().label_pushState->text() == QString::fromUtf8(c.text); }, 2000))
            << c.reported << " reported, the manager's state " << int(pushes->state());
        EXPECT_FALSE(item.ui().frame_pushStream->isHidden());
        EXPECT_EQ(item.ui().label_pushState->styleSheet(), QString::fromLatin1(c.style));
    }
}

class DisplayStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        network = std::make_unique<NetworkScope>(&client, 2);
        ZMonitorManager::instance()->setMonitorSet(&container);
        client.local.address = QHostAddress(QStringLiteral("10.0.0.1"));
        client.local.program = QStringLiteral("Vox");
    }
    void TearDown() override
    {
        ZMonitorManager::instance()->setMonitorSet(nullptr);
        network.reset();
        settlePushStreams();
    }
    void addRemote(const QString &address, const QString &userName)
    {
        st_MonitorInfoStru info;
        info.guid = ZSafeObjectRegistry::createGuid();
        info.name = userName;
        info.address = address;
        info.userName = userName;
        container.createMonitor(info);
    }
    // A display machine connected and bound to this host.
    void addDisplay(const QString &address, const QString &userName)
    {
        ZNetData &node = client.node(address, userName, address, 16);
        node.held = true;
        node.holder = QStringLiteral("10.0.0.1:Vox");
        client.reported[16] << address;
    }

    ScriptedClient client;
    std::unique_ptr<NetworkScope> network;
    stagetest::TestContainer container;
};

TEST_F(DisplayStatusTest, OnlyAMasterWithAnOpenProjectShowsItsDisplayEnds)
{
    addRemote(QStringLiteral("10.0.0.12"), QStringLiteral("左"));
    addRemote(QStringLiteral("10.0.0.12"), QStringLiteral("重复"));
    addRemote(QStringLiteral("no address"), QStringLiteral("坏"));
    addDisplay(QStringLiteral("10.0.0.12"), QStringLiteral("左机"));
    ZDisplayStatusWidget item;
    EXPECT_TRUE(item.entries().isEmpty());
    zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
    ASSERT_EQ(item.entries().size(), 1);
    EXPECT_EQ(item.entries().at(0).state, 0);
    EXPECT_EQ(item.entries().at(0).text, QStringLiteral(" 左机(10.0.0.12) "));
    EXPECT_FALSE(item.ui().label->isHidden());
    EXPECT_FALSE(item.ui().label_1st->isHidden());
    EXPECT_TRUE(item.ui().label_2rd->isHidden());
    EXPECT_EQ(item.ui().label_1st->toolTip(), QStringLiteral(" 左机(10.0.0.12) 时钟未同步"));

    zmsg::post<ZMsg::ClockSynced>(nullptr, QStringLiteral("10.0.0.12"), false);
    zmsg::post<ZMsg::ClockSynced>(nullptr, QStringLiteral("10.0.0.12"), false);
    EXPECT_EQ(item.entries().at(0).state, 2);
    const QString left = QStringLiteral("10.0.0.12");
    zmsg::post<ZMsg::NodeFound>(nullptr, ZNetFoundMessage(client.nodes.value(left), left), false);
    EXPECT_EQ(item.entries().at(0).state, 2);
    zmsg::post<ZMsg::NodeLost>(nullptr, ZNetFoundMessage(client.nodes.value(left), left), false);
    EXPECT_EQ(item.entries().at(0).state, 0);

    // Not a master: nothing
    ZSDNetwork::instance()->setRole(8);
    zmsg::post<ZMsg::MonitorModified>(nullptr, static_cast<ZMonitorItem *>(nullptr), false);
    EXPECT_TRUE(item.entries().isEmpty());
    EXPECT_TRUE(item.ui().label->isHidden());
    ZSDNetwork::instance()->setRole(2);
    zmsg::post<ZMsg::ProjectClosed>(nullptr, QString(), false);
    EXPECT_TRUE(item.entries().isEmpty());
}

TEST_F(DisplayStatusTest, AnEndMatchesItsOwnAddressNotALongerOne)
{
    EXPECT_TRUE(ZDisplayStatusWidget::matchesAddress(QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.1")));
    EXPECT_TRUE(ZDisplayStatusWidget::matchesAddress(QStringLiteral("10.0.0.1:Vox"), QStringLiteral("10.0.0.1")));
    EXPECT_FALSE(ZDisplayStatusWidget::matchesAddress(QStringLiteral("10.0.0.12"), QStringLiteral("10.0.0.1")));
    EXPECT_FALSE(ZDisplayStatusWidget::matchesAddress(QStringLiteral("10.0.0.12:Vox"), QStringLiteral("10.0.0.1")));

    addRemote(QStringLiteral("10.0.0.2"), QStringLiteral("二号"));
    addRemote(QStringLiteral("10.0.0.21"), QStringLiteral("廿一"));
    addDisplay(QStringLiteral("10.0.0.21"), QStringLiteral("廿一机"));
    client.node(QStringLiteral("10.0.0.3"), QStringLiteral("三号机"), QStringLiteral("10.0.0.3"), 16);
    ZSDNetwork::instance()->setConnections(16, {QStringLiteral("10.0.0.3")});
    addRemote(QStringLiteral("10.0.0.3"), QStringLiteral("三号"));
    ZDisplayStatusWidget item;
    zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
    ASSERT_EQ(item.entries().size(), 3);
    // 10.0.0.2 does not take 10.0.0.21's state
    EXPECT_EQ(item.entries().at(0).state, 1);
    EXPECT_EQ(item.entries().at(0).text, QStringLiteral(" 二号(10.0.0.2) "));
    EXPECT_EQ(item.entries().at(1).state, 0);
    EXPECT_EQ(item.entries().at(1).text, QStringLiteral(" 廿一机(10.0.0.21) "));
    // Only configured: the node's name, not connected
    EXPECT_EQ(item.entries().at(2).state, 1);
    EXPECT_EQ(item.entries().at(2).text, QStringLiteral(" 三号机(10.0.0.3) "));
}

TEST_F(DisplayStatusTest, FiveEndsShowFourIconsAndMoreWithAListOfAll)
{
    QWidget window;
    window.resize(800, 400);
    auto *item = new ZDisplayStatusWidget(&window);
    item->move(0, 370);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 1; i <= 5; ++i)
        addRemote(QStringLiteral("10.0.1.%1").arg(i), QStringLiteral("端%1").arg(i));
    zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
    ASSERT_EQ(item->entries().size(), 5);
    EXPECT_FALSE(item->ui().label_4th->isHidden());
    EXPECT_FALSE(item->ui().btn_more->isHidden());
    EXPECT_EQ(item->popup(), nullptr);
    QTest::mouseClick(item->ui().btn_more, Qt::LeftButton);
    ASSERT_NE(item->popup(), nullptr);
    EXPECT_TRUE(item->popup()->isVisible());
    EXPECT_EQ(item->popup()->height(), 5 * 30 + 20);
    QStringList texts;
    for (QLabel *label : item->popup()->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    EXPECT_EQ(texts.size(), 5);
    EXPECT_TRUE(texts.contains(QStringLiteral(" 端5(10.0.1.5) 未连接")));
    // A press elsewhere closes it
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(item->popup(), nullptr);
}

} // namespace chrometest
