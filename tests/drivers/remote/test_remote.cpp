// Remote control against the product as the launcher assembles it: the server the running
// program starts on the port of its settings, tablets on real WebSocket connections logging in, seizing,
// driving the real stage, pre-plans and canvas, and the pushes they hear.

#include "remotefixture.h"

namespace remotetest {

TEST_F(Remote, LoginChecksTheUserKeepsOneClientAndASeizeTakesOver)
{
    RemoteClient first;
    ASSERT_TRUE(first.open());
    struct Refusal
    {
        QString user;
        QString password;
        int error;
        QString message;
    };
    const Refusal refusals[] = {{QStringLiteral("nobody"), QStringLiteral("secret"), 3, QStringLiteral("用户名错误")},
                                {QStringLiteral("Pad"), QStringLiteral("secret"), 3, QStringLiteral("用户名错误")},
                                {QStringLiteral("pad"), QStringLiteral("wrong"), 1, QStringLiteral("密码错误")},
                                {QStringLiteral("pad"), QString(), 1, QStringLiteral("密码错误")}};
    for (const Refusal &refusal : refusals) {
        // Each on a connection of its own: a third failure closes a connection
        RemoteClient guesser;
        ASSERT_TRUE(guesser.open());
        const QJsonObject reply = guesser.login(refusal.user, refusal.password, QStringLiteral("tab-A"));
        ASSERT_EQ(reply.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_Authentication"));
        EXPECT_EQ(reply.value(QStringLiteral("code")).toInt(), 0);
        const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
        EXPECT_EQ(data.value(QStringLiteral("error")).toInt(), refusal.error) << refusal.user.toStdString();
        EXPECT_EQ(data.value(QStringLiteral("msg")).toString(), refusal.message);
        EXPECT_EQ(data.value(QStringLiteral("protocolVersion")).toString(), QStringLiteral("1.0"));
        EXPECT_EQ(data.value(QStringLiteral("productName")).toString(), QStringLiteral("Zorvane Vox"));
    }
    EXPECT_EQ(manager->currentClient(), nullptr);
    // Empty params: refused without data
    const QJsonObject bare = first.request(QStringLiteral("ZorvaneMsg_Authentication"));
    EXPECT_EQ(bare.value(QStringLiteral("code")).toInt(), 0);
    EXPECT_FALSE(bare.contains(QStringLiteral("data")));

    // Before login only the heartbeat is answered; without params it gets no reply at all
    first.send(QStringLiteral("ZorvaneMsg_GetBlackScreen"), QJsonObject(), QStringLiteral("early"));
    first.send(QStringLiteral("ZorvaneMsg_HeartBeat"), QJsonObject(), QStringLiteral("bare-beat"));
    settle(first);
    EXPECT_EQ(first.count(QStringLiteral("ZorvaneMsg_GetBlackScreen")), 0);
    EXPECT_EQ(first.count(QStringLiteral("ZorvaneMsg_HeartBeat")), 0);

    // The reply's text as tablets parse it: indented, members in order, byte for byte
    first.clear();
    first.send(QStringLiteral("ZorvaneMsg_HeartBeat"), QJsonObject{{QStringLiteral("deviceid"), QStringLiteral("pad-7")}},
               QStringLiteral("hb-1"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !first.texts().isEmpty(); }, 10000));
    EXPECT_EQ(first.texts().first().toStdString(), std::string("{\n"
                                                               "    \"ZorvaneMsg\": \"ZorvaneMsg_HeartBeat\",\n"
                                                               "    \"code\": 1,\n"
                                                               "    \"data\": {\n"
                                                               "        \"deviceid\": \"pad-7\"\n"
                                                               "    },\n"
                                                               "    \"identificationID\": \"hb-1\"\n"
                                                               "}\n"));
    first.clear();

    const QJsonObject welcome = first.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tab-A"));
    EXPECT_EQ(welcome.value(QStringLiteral("code")).toInt(), 1);
    const QJsonObject data = welcome.value(QStringLiteral("data")).toObject();
    EXPECT_EQ(data.value(QStringLiteral("serverName")).toString(), QStringLiteral("ZorvaneServer"));
    EXPECT_EQ(data.value(QStringLiteral("supportMode")).toInt(), 3);
    EXPECT_TRUE(data.value(QStringLiteral("showPreediting")).toBool());
    EXPECT_TRUE(data.contains(QStringLiteral("playUrl")));
    ASSERT_NE(manager->currentClient(), nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->currentDeviceId() == QLatin1String("tab-A"); }, 5000));
    // The password never reaches the settings in clear
    EXPECT_FALSE(ZConfiger::instance()->getConfigByteArray(QStringLiteral("CloudControlUserData")).contains("secret"));

    // A second tablet: refused while the first holds the session, unless it seizes it
    RemoteClient second;
    ASSERT_TRUE(second.open());
    const QJsonObject busy = second.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tab-B"));
    EXPECT_EQ(busy.value(QStringLiteral("code")).toInt(), 0);
    EXPECT_EQ(busy.value(QStringLiteral("data")).toObject().value(QStringLiteral("error")).toInt(), 2);
    EXPECT_EQ(busy.value(QStringLiteral("data")).toObject().value(QStringLiteral("msg")).toString(), QStringLiteral("已有用户连接"));
    EXPECT_EQ(busy.value(QStringLiteral("data")).toObject().value(QStringLiteral("deviceid")).toString(), QStringLiteral("tab-A"));
    // Its requests are not answered, and it hears no pushes
    second.send(QStringLiteral("ZorvaneMsg_Volume"), QJsonObject{{QStringLiteral("volume"), 40}}, QStringLiteral("v"));
    settle(second);
    EXPECT_EQ(second.count(QStringLiteral("ZorvaneMsg_Volume")), 0);
    EXPECT_NE(ZConfiger::instance()->getConfigInt(QStringLiteral("Volume")), 40);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SetMute(true)));
    EXPECT_FALSE(first.waitFor(QStringLiteral("ZorvaneMsg_Mute")).isEmpty());
    settle(second);
    EXPECT_EQ(second.count(QStringLiteral("ZorvaneMsg_Mute")), 0);

    // Logging in again on the current connection keeps it current, with no disconnect push
    EXPECT_EQ(first.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tab-A")).value(QStringLiteral("code")).toInt(), 1);
    EXPECT_EQ(first.count(QStringLiteral("ZorvaneMsg_DisconnectWebSocket")), 0);

    const QJsonObject seized = second.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tab-B"), true);
    EXPECT_EQ(seized.value(QStringLiteral("code")).toInt(), 1);
    const QJsonObject gone = first.waitFor(QStringLiteral("ZorvaneMsg_DisconnectWebSocket"));
    ASSERT_FALSE(gone.isEmpty());
    EXPECT_EQ(QJsonDocument(gone).toJson(QJsonDocument::Indented).toStdString(),
              std::string("{\n"
                          "    \"ZorvaneMsg\": \"ZorvaneMsg_DisconnectWebSocket\",\n"
                          "    \"code\": 1,\n"
                          "    \"data\": {\n"
                          "        \"deviceid\": \"tab-B\",\n"
                          "        \"discode\": 3\n"
                          "    }\n"
                          "}\n"));
    EXPECT_EQ(gone.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_FALSE(gone.contains(QStringLiteral("identificationID")));
    EXPECT_EQ(gone.value(QStringLiteral("data")).toObject().value(QStringLiteral("discode")).toInt(), 3);
    EXPECT_EQ(gone.value(QStringLiteral("data")).toObject().value(QStringLiteral("deviceid")).toString(), QStringLiteral("tab-B"));
    EXPECT_TRUE(zvtest::waitUntil([&] { return !first.isConnected(); }, 5000));
    EXPECT_TRUE(zvtest::waitUntil([&] { return manager->currentDeviceId() == QLatin1String("tab-B"); }, 5000));

    // A record from older settings with its password in clear logs in once and is stored hashed
    RemoteClient third;
    ASSERT_TRUE(third.open());
    EXPECT_EQ(third.login(QStringLiteral("old"), QStringLiteral("clear-pass"), QStringLiteral("tab-C"), true)
                  .value(QStringLiteral("code")).toInt(), 1);
    const QList<User> users = storedUsers();
    ASSERT_EQ(users.size(), 2);
    EXPECT_EQ(users.at(1).name, QStringLiteral("old"));
    EXPECT_TRUE(ZConfiger::isPasswordHash(users.at(1).password));
    EXPECT_TRUE(ZConfiger::matchesPasswordHash(users.at(1).password, QStringLiteral("clear-pass")));
    EXPECT_EQ(users.at(1).mode, 1);
}

// Records the texts the splicer is asked for its user mode with.
class SpliceWatch : public QObject
{
public:
    SpliceWatch() { ZMsgEngine::instance()->subscribe(this, ZMsg::SpliceUserMode); }
    ~SpliceWatch() override { ZMsgEngine::instance()->removeReceiver(this); }
    QStringList texts;

protected:
    void customEvent(QEvent *event) override
    {
        if (const auto request = zmsg::read<ZMsg::SpliceUserMode>(event))
            texts << QString::fromLocal8Bit(request->text.c_str());
    }
};

TEST_F(Remote, SessionRequestsModesLogAndTheOperatorsDisconnect)
{
    // The title bar shows the operator that a tablet is connected
    auto *padPanel = window->findChild<QWidget *>(QStringLiteral("padControlWidget"));
    ASSERT_NE(padPanel, nullptr);
    window->show();
    ASSERT_TRUE(zvtest::waitUntil([&] { return window->isVisible(); }, 10000));
    EXPECT_FALSE(padPanel->isVisible());
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    EXPECT_TRUE(zvtest::waitUntil([&] { return padPanel->isVisible(); }, 5000)) << "the title bar shows no tablet";
    // The splicer's user mode: stored as its number 1 to 32 (none yet: 1), the same on the wire;
    // the splicer is asked for its index, with the port's digits
    ZFileIniManager::setValue(QStringLiteral("usermode"), 0);
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_GetUserMode")).value(QStringLiteral("data")).toObject()
                  .value(QStringLiteral("userMode")).toInt(), 1);
    SpliceWatch splicer;
    struct Port
    {
        QString name;
        QString sent;
    };
    for (const Port &port : {Port{QStringLiteral("com7"), QStringLiteral("2*7")}, Port{QStringLiteral("ttyUSB3"), QStringLiteral("2*3")},
                             Port{QStringLiteral("serial"), QStringLiteral("2*0")}}) {
        ZFileIniManager::setValue(QStringLiteral("comport"), port.name);
        splicer.texts.clear();
        tablet.request(QStringLiteral("ZorvaneMsg_UpdateUserMode"), QJsonObject{{QStringLiteral("userMode"), 3}});
        EXPECT_EQ(splicer.texts, QStringList{port.sent}) << port.name.toStdString();
    }
    EXPECT_EQ(ZFileIniManager::getValue(QStringLiteral("usermode")).toInt(), 3);
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_GetUserMode")).value(QStringLiteral("data")).toObject()
                  .value(QStringLiteral("userMode")).toInt(), 3);

    // Login modes: 2 and 4 as sent, anything else 1
    for (const auto &mode : {std::pair<int, int>{2, 2}, {4, 4}, {3, 1}, {0, 1}}) {
        tablet.request(QStringLiteral("ZorvaneMsg_LoginMode"), QJsonObject{{QStringLiteral("type"), mode.first}});
        EXPECT_EQ(manager->loginMode(), mode.second) << mode.first;
    }

    // The tablet's log line goes to the program's log, cut at 1024 characters
    const QString line = QStringLiteral("tablet says ") + QString(2000, QLatin1Char('x'));
    tablet.request(QStringLiteral("ZorvaneMsg_WriteLog"), QJsonObject{{QStringLiteral("msg"), line}});
    EXPECT_TRUE(zvtest::waitUntil(
        [&] {
            for (const auto &entry : ZLogMsgManage::instance()->entries()) {
                if (entry->text == line.left(1024))
                    return true;
            }
            return false;
        },
        5000));

    // Without a project the project request answers without data
    const QJsonObject project = tablet.request(QStringLiteral("ZorvaneMsg_ProjectInfo"));
    EXPECT_EQ(project.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_FALSE(project.contains(QStringLiteral("data")));

    // The central-control module list always starts with the server itself
    const QJsonObject modules = tablet.request(QStringLiteral("ZorvaneMsg_GetModuleList"));
    EXPECT_FALSE(modules.contains(QStringLiteral("data")));
    const QJsonArray list = modules.value(QStringLiteral("ModuleList")).toArray();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().toObject().value(QStringLiteral("moduleName")).toString(), QStringLiteral("服务器"));
    EXPECT_EQ(list.first().toObject().value(QStringLiteral("moduleType")).toInt(), 1);

    // The operator drops the tablet with the title bar panel's button: told with code 1
    // and no device id, closed, and no loss is reported as for a silent client
    auto *pad = qobject_cast<ZIPadConnectWidget *>(padPanel);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->clientId(), QStringLiteral("tab-A"));
    MessageCounter lost(1014);
    pad->disconnectButton()->click();
    const QJsonObject gone = tablet.waitFor(QStringLiteral("ZorvaneMsg_DisconnectWebSocket"));
    ASSERT_FALSE(gone.isEmpty());
    EXPECT_EQ(gone.value(QStringLiteral("data")).toObject().value(QStringLiteral("discode")).toInt(), 1);
    EXPECT_FALSE(gone.value(QStringLiteral("data")).toObject().contains(QStringLiteral("deviceid")));
    EXPECT_TRUE(zvtest::waitUntil([&] { return !tablet.isConnected(); }, 5000));
    EXPECT_EQ(manager->currentClient(), nullptr);
    EXPECT_EQ(lost.count, 0);
    EXPECT_TRUE(zvtest::waitUntil([&] { return !padPanel->isVisible(); }, 5000));
}

// The title bar's panel names the tablet by its login's id, as text and at most 64 characters;
// closing the project drops the tablet as the operator's button does
TEST_F(Remote, TheTabletPanelShowsTheIdAsTextAndClosingTheProjectDropsTheTablet)
{
    openProject();
    auto *pad = window->findChild<ZIPadConnectWidget *>(QStringLiteral("padControlWidget"));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->label()->text(), QStringLiteral("<p>远程设备<font color=#8befdb>(id:0)</font>接入</p>"));
    EXPECT_EQ(pad->disconnectButton()->text(), QStringLiteral("断开连接"));
    EXPECT_GE(pad->disconnectButton()->minimumWidth(), 72);
    RemoteClient tablet;
    const QString id = QStringLiteral("<img src=x>") + QString(80, QLatin1Char('7'));
    loggedIn(tablet, id);
    const QString shown = id.left(64).toHtmlEscaped();
    EXPECT_TRUE(zvtest::waitUntil([&] { return pad->clientId() == shown; }, 5000)) << qPrintable(pad->clientId());
    EXPECT_EQ(pad->label()->text(), QStringLiteral("<p>远程设备<font color=#8befdb>(id:%1)</font>接入</p>").arg(shown));
    EXPECT_FALSE(pad->label()->text().contains(QLatin1String("<img")));
    EXPECT_TRUE(zvtest::waitUntil([&] { return pad->isVisible(); }, 5000));

    // A second tablet that takes over shows its own id
    RemoteClient second;
    ASSERT_TRUE(second.open());
    const QJsonObject seized = second.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tab-B"), true);
    if (seized.value(QStringLiteral("code")).toInt() == 1)
        EXPECT_TRUE(zvtest::waitUntil([&] { return pad->clientId() == QLatin1String("tab-B"); }, 5000));
    RemoteClient &current = seized.value(QStringLiteral("code")).toInt() == 1 ? second : tablet;

    ZProjectManager::instance()->closeWithoutAsking();
    const QJsonObject gone = current.waitFor(QStringLiteral("ZorvaneMsg_DisconnectWebSocket"));
    ASSERT_FALSE(gone.isEmpty()) << "closing the project did not drop the tablet";
    EXPECT_EQ(gone.value(QStringLiteral("data")).toObject().value(QStringLiteral("discode")).toInt(), 1);
    EXPECT_TRUE(zvtest::waitUntil([&] { return !current.isConnected(); }, 5000));
    EXPECT_TRUE(zvtest::waitUntil([&] { return !pad->isVisible(); }, 5000));
}

TEST_F(Remote, ConnectionsAndMessagesAreBounded)
{
    // One address holds four connections that have not logged in; a fifth is closed on arrival
    std::vector<std::unique_ptr<RemoteClient>> clients;
    for (int i = 0; i < ZRemoteLogins::kMaxWaitingPerAddress; ++i) {
        clients.push_back(std::make_unique<RemoteClient>());
        ASSERT_TRUE(clients.back()->open());
    }
    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->connections().size() == ZRemoteLogins::kMaxWaitingPerAddress; }, 10000));
    RemoteClient extra;
    extra.open();
    EXPECT_TRUE(zvtest::waitUntil([&] { return !extra.isConnected(); }, 10000)) << "a fifth waiting connection stayed";
    EXPECT_EQ(manager->connections().size(), ZRemoteLogins::kMaxWaitingPerAddress);
    // Each of them is still answered
    settle(*clients.front());
    settle(*clients.back());

    // A message over 1 MiB closes its connection; the others stay
    clients.front()->send(QStringLiteral("ZorvaneMsg_WriteLog"),
                          QJsonObject{{QStringLiteral("msg"), QString(int(ZWebSocketManager::kMaxMessageSize), QLatin1Char('a'))}});
    EXPECT_TRUE(zvtest::waitUntil([&] { return !clients.front()->isConnected(); }, 10000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->connections().size() == ZRemoteLogins::kMaxWaitingPerAddress - 1; }, 10000));
    settle(*clients.back());
    // The freed place takes a new connection, and a login frees its address's place for good
    RemoteClient late;
    ASSERT_TRUE(late.open());
    settle(late);
    const QJsonObject welcome = clients.back()->login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tab-A"));
    EXPECT_EQ(welcome.value(QStringLiteral("code")).toInt(), 1);
    RemoteClient more;
    ASSERT_TRUE(more.open());
    settle(more);
}

TEST_F(Remote, AListenThatFailedIsLoggedAndTriedAgainOnTheNextSettingsChange)
{
    manager->stopServer();
    ASSERT_FALSE(manager->isListening());
    // Another program holds the port
    auto blocker = std::make_unique<QTcpServer>();
    ASSERT_TRUE(blocker->listen(QHostAddress::Any, remotetest::serverPort()));
    // The settings command tells of the key it wrote
    applySettings({{QStringLiteral("CouldControlEnable"), true}});
    EXPECT_FALSE(manager->isListening());
    EXPECT_TRUE(zvtest::waitUntil(
        [] {
            for (const auto &entry : ZLogMsgManage::instance()->entries()) {
                if (entry->text.contains(QStringLiteral("cannot listen on port %1").arg(remotetest::serverPort())))
                    return true;
            }
            return false;
        },
        5000));
    // A settings change that does not name the key changes nothing
    blocker.reset();
    applySettings({{QStringLiteral("Volume"), ZConfiger::instance()->getConfigInt(QStringLiteral("Volume"))}});
    EXPECT_FALSE(manager->isListening());
    applySettings({{QStringLiteral("CouldControlEnable"), true}});
    ASSERT_TRUE(manager->isListening());
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
}

TEST_F(Remote, PlaybackRequestsReachTheRealStageAndTheChangesArePushed)
{
    openProject();
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    ZProgramItem *program = realStage()->programList().first();
    ZConfiger *config = ZConfiger::instance();

    // With "RealMode" on, pause and play act on the real stage; the reply comes before the command runs
    const QJsonObject paused = tablet.request(QStringLiteral("ZorvaneMsg_Pause"));
    EXPECT_EQ(paused.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_Pause"));
    EXPECT_EQ(paused.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_FALSE(paused.contains(QStringLiteral("data")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !program->isProgramPlaying(); }, 15000));
    tablet.request(QStringLiteral("ZorvaneMsg_Play"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return program->isProgramPlaying(); }, 15000));
    // With it off, "onlySetReal" still takes the real side
    config->setConfigValue(QStringLiteral("RealMode"), false);
    tablet.request(QStringLiteral("ZorvaneMsg_Pause"), QJsonObject{{QStringLiteral("onlySetReal"), true}});
    ASSERT_TRUE(zvtest::waitUntil([&] { return !program->isProgramPlaying(); }, 15000));
    config->setConfigValue(QStringLiteral("RealMode"), true);

    // Volume: the request's value is queued unchecked and answered; the setting's change is pushed
    const QJsonObject current = tablet.request(QStringLiteral("ZorvaneMsg_Volume"));
    EXPECT_EQ(current.value(QStringLiteral("data")).toObject().value(QStringLiteral("volume")).toInt(),
              config->getConfigInt(QStringLiteral("Volume")));
    // (the volume command itself keeps the setting within 0 to 100)
    const QJsonObject loud = tablet.request(QStringLiteral("ZorvaneMsg_Volume"), QJsonObject{{QStringLiteral("volume"), 150}});
    EXPECT_EQ(loud.value(QStringLiteral("data")).toObject().value(QStringLiteral("volume")).toInt(), 150);
    QJsonObject pushed = tablet.waitFor(QStringLiteral("ZorvaneMsg_Volume"));
    ASSERT_FALSE(pushed.isEmpty()) << "no volume push";
    EXPECT_EQ(config->getConfigInt(QStringLiteral("Volume")), 100);
    EXPECT_EQ(pushed.value(QStringLiteral("data")).toObject().value(QStringLiteral("volume")).toInt(), 100);
    EXPECT_FALSE(pushed.contains(QStringLiteral("identificationID")));
    tablet.request(QStringLiteral("ZorvaneMsg_Volume"), QJsonObject{{QStringLiteral("volume"), 40}});
    pushed = tablet.waitFor(QStringLiteral("ZorvaneMsg_Volume"));
    EXPECT_EQ(config->getConfigInt(QStringLiteral("Volume")), 40);
    EXPECT_EQ(pushed.value(QStringLiteral("data")).toObject().value(QStringLiteral("volume")).toInt(), 40);

    // Mute: a change is queued and pushed; the value already set queues nothing
    const bool muted = config->getConfigBool(QStringLiteral("Mute"));
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_Mute"), QJsonObject{{QStringLiteral("mute"), !muted}})
                  .value(QStringLiteral("data")).toObject().value(QStringLiteral("mute")).toBool(), !muted);
    ASSERT_FALSE(tablet.waitFor(QStringLiteral("ZorvaneMsg_Mute")).isEmpty());
    EXPECT_EQ(config->getConfigBool(QStringLiteral("Mute")), !muted);

    // The odd names tablets rely on
    const QJsonObject mode = tablet.request(QStringLiteral("ZorvaneMsg_GetPretidingMode"));
    EXPECT_EQ(mode.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_LayerAdjust"));
    EXPECT_TRUE(mode.value(QStringLiteral("data")).toObject().value(QStringLiteral("realMode")).toBool());
    const QJsonObject thumbnail = tablet.request(QStringLiteral("ZorvaneMsg_GetThumbnail"),
                                                 QJsonObject{{QStringLiteral("id"), QStringLiteral("{nothing}")}});
    EXPECT_EQ(thumbnail.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_GetThumbnailImage"));
    EXPECT_EQ(thumbnail.value(QStringLiteral("code")).toInt(), 0);
    EXPECT_FALSE(thumbnail.contains(QStringLiteral("data")));
    const QJsonObject canvas = tablet.request(QStringLiteral("ZorvaneMsg_GetViewCanvasInfo"));
    EXPECT_EQ(canvas.value(QStringLiteral("data")).toObject().value(QStringLiteral("canvasWidth")).toInt(), 49920);
    EXPECT_EQ(canvas.value(QStringLiteral("data")).toObject().value(QStringLiteral("canvasHeight")).toInt(), 27904);
    EXPECT_TRUE(canvas.value(QStringLiteral("data")).toObject().contains(QStringLiteral("cavasXOffset")));
    const QJsonObject texture = tablet.request(QStringLiteral("ZorvaneMsg_GetMaxTexture"));
    EXPECT_GE(texture.value(QStringLiteral("data")).toObject().value(QStringLiteral("textureWidth")).toInt(), 101);

    // No prize draw is shown: both lottery requests report -1
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_GetLotteryState")).value(QStringLiteral("data")).toObject()
                  .value(QStringLiteral("state")).toInt(), -1);
    const QJsonObject lottery = tablet.request(QStringLiteral("ZorvaneMsg_UpdateLottery"));
    EXPECT_EQ(lottery.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_UpdateLotteryState"));
    EXPECT_EQ(lottery.value(QStringLiteral("data")).toObject().value(QStringLiteral("state")).toInt(), -1);

    // The canvas view: a zoom step changes the reported view and is pushed
    const QJsonObject before = tablet.request(QStringLiteral("ZorvaneMsg_GetViewCanvasInfo")).value(QStringLiteral("data")).toObject();
    tablet.request(QStringLiteral("ZorvaneMsg_CanvasScaleChanged"), QJsonObject{{QStringLiteral("scaleAdd"), 1}});
    const QJsonObject zoomed = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateViewCanvasInfo"));
    ASSERT_FALSE(zoomed.isEmpty()) << "no view push after a zoom";
    const QJsonObject after = tablet.request(QStringLiteral("ZorvaneMsg_GetViewCanvasInfo")).value(QStringLiteral("data")).toObject();
    // (the view's own scale-add step)
    EXPECT_NE(after.value(QStringLiteral("canvasViewWidth")).toInt(), before.value(QStringLiteral("canvasViewWidth")).toInt());
    EXPECT_EQ(zoomed.value(QStringLiteral("data")).toObject().value(QStringLiteral("canvasViewWidth")).toInt(),
              after.value(QStringLiteral("canvasViewWidth")).toInt());
    // A step of 2 names nothing
    tablet.request(QStringLiteral("ZorvaneMsg_CanvasScaleChanged"), QJsonObject{{QStringLiteral("scaleAdd"), 2}});
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_GetViewCanvasInfo")).value(QStringLiteral("data")).toObject()
                  .value(QStringLiteral("canvasViewWidth")).toInt(), after.value(QStringLiteral("canvasViewWidth")).toInt());

    // The project's screen, as the canvas has it
    const QJsonObject screens = tablet.request(QStringLiteral("ZorvaneMsg_UpdateScreenList"));
    ASSERT_FALSE(screens.value(QStringLiteral("data")).toArray().isEmpty()) << QJsonDocument(screens).toJson().toStdString();
    EXPECT_TRUE(screens.value(QStringLiteral("data")).toArray().first().toObject().value(QStringLiteral("dstRect")).toObject()
                    .contains(QStringLiteral("rightBottom.y")));

    // Program libraries are reported to tablets as pre-plan libraries
    if (ZMediaGroup *programsLibrary = ZMediaManager::instance()->topGroup(256)) {
        bool listed = false;
        for (const QJsonValue &library : tablet.request(QStringLiteral("ZorvaneMsg_GetMediaLibs")).value(QStringLiteral("MediaLibs")).toArray()) {
            const QJsonObject object = library.toObject();
            if (object.value(QStringLiteral("MediaGroup")).toString() == programsLibrary->name()) {
                listed = true;
                EXPECT_EQ(object.value(QStringLiteral("MediaGrouptype")).toInt(), 8);
            }
        }
        EXPECT_TRUE(listed);
    }

    // The work mode: switched through its command; the switch is pushed with the view and list
    const QJsonObject switched = tablet.request(QStringLiteral("ZorvaneMsg_PretidingModeChanged"),
                                                QJsonObject{{QStringLiteral("realMode"), false}});
    EXPECT_EQ(switched.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_SetPretidingMode"));
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RealMode")));
    const QJsonObject modePush = tablet.waitFor(QStringLiteral("ZorvaneMsg_SetPretidingMode"));
    ASSERT_FALSE(modePush.isEmpty());
    EXPECT_FALSE(modePush.value(QStringLiteral("data")).toObject().value(QStringLiteral("realMode")).toBool(true));
}

TEST_F(Remote, TheLibraryReplyShowsEveryChangeOfTheLibraryInTheNextReply)
{
    openProject();
    ZMediaItemBase *clip = addClip(QStringLiteral("first.mp4"));
    ASSERT_NE(clip, nullptr);
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *top = media->topGroup(1);
    ASSERT_NE(top, nullptr);
    const QString name = QStringLiteral("ZorvaneMsg_GetMediaLibs");
    // The reply's text to a request with this id
    auto replyText = [&](const QString &id) { return rawReply(tablet, name, id); };
    // Every item's and visible group's name anywhere in the reply's media library
    auto namesIn = [](const QString &text) {
        QStringList names;
        std::function<void(const QJsonArray &)> walk = [&](const QJsonArray &nodes) {
            for (const QJsonValue &node : nodes) {
                names << node.toObject().value(QStringLiteral("name")).toString();
                walk(node.toObject().value(QStringLiteral("data")).toArray());
            }
        };
        const QJsonObject reply = QJsonDocument::fromJson(text.toUtf8()).object();
        for (const QJsonValue &library : reply.value(QStringLiteral("MediaLibs")).toArray()) {
            if (library.toObject().value(QStringLiteral("MediaGrouptype")).toInt() == 1)
                walk(library.toObject().value(QStringLiteral("data")).toArray());
        }
        return names;
    };

    const QString first = replyText(QStringLiteral("libs-1"));
    ASSERT_FALSE(first.isEmpty());
    // As the tablets parse it: indented, the library first, then name, code and the request's id
    EXPECT_TRUE(first.startsWith(QStringLiteral("{\n    \"MediaLibs\": [\n"))) << first.left(200).toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("\n    ],\n    \"ZorvaneMsg\": \"ZorvaneMsg_GetMediaLibs\",\n    \"code\": 1,\n")));
    const QJsonObject parsed = QJsonDocument::fromJson(first.toUtf8()).object();
    EXPECT_EQ(parsed.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_TRUE(namesIn(first).contains(clip->name()));
    EXPECT_TRUE(first.contains(clip->guid()));
    // Unchanged: the same text; another id changes only the id
    EXPECT_EQ(replyText(QStringLiteral("libs-1")), first);
    QString other = replyText(QStringLiteral("libs-2"));
    other.replace(QStringLiteral("libs-2"), QStringLiteral("libs-1"));
    EXPECT_EQ(other, first);

    // A rename, a new clip, a new folder with an item, the folder hidden: each in the next reply
    const QString oldName = clip->name();
    clip->rename(QStringLiteral("renamed clip"), true);
    QStringList names = namesIn(replyText(QStringLiteral("libs-3")));
    EXPECT_TRUE(names.contains(QStringLiteral("renamed clip")));
    EXPECT_FALSE(names.contains(oldName));
    ZMediaItemBase *second = addClip(QStringLiteral("second.mp4"));
    ASSERT_NE(second, nullptr);
    const QString afterAdd = replyText(QStringLiteral("libs-4"));
    EXPECT_TRUE(afterAdd.contains(second->guid()));
    EXPECT_TRUE(afterAdd.contains(clip->guid()));
    ZMediaGroup *folder = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("late folder"),
                                             top->groupType(), top, -1, true, true);
    ASSERT_NE(folder, nullptr);
    st_PreplanMediaStru record;
    record.resourceid = ZSafeObjectRegistry::createGuid();
    record.name = QStringLiteral("inside the folder");
    media->createItemFromInfo(folder, record);
    names = namesIn(replyText(QStringLiteral("libs-5")));
    EXPECT_TRUE(names.contains(QStringLiteral("late folder")));
    EXPECT_TRUE(names.contains(QStringLiteral("inside the folder")));
    folder->setVisible(false);
    names = namesIn(replyText(QStringLiteral("libs-6")));
    EXPECT_FALSE(names.contains(QStringLiteral("late folder")));
    EXPECT_FALSE(names.contains(QStringLiteral("inside the folder")));
    EXPECT_TRUE(names.contains(QStringLiteral("renamed clip")));
}

// The reply a tablet receives is, byte for byte, the one built afresh from the library, after
// each kind of change (with and without its message), so a stored text is never stale.
TEST_F(Remote, TheStoredLibraryReplyIsTheFreshOneAfterEveryKindOfChange)
{
    openProject();
    ZMediaItemBase *clip = addClip(QStringLiteral("kept.mp4"));
    ASSERT_NE(clip, nullptr);
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    // The reply is written on the connection's own socket (the frame built here), not re-encoded
    ASSERT_NE(manager->currentClient(), nullptr);
    EXPECT_NE(zremote::transportOf(manager->currentClient(), manager), nullptr);
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *top = media->topGroup(1);
    ASSERT_NE(top, nullptr);
    const QString name = QStringLiteral("ZorvaneMsg_GetMediaLibs");
    int request = 0;
    // The received reply's bytes and the fresh reply for the same id
    auto exchange = [&](QByteArray *fresh) {
        const QString id = QStringLiteral("fresh-%1").arg(++request % 2);
        const QString found = rawReply(tablet, name, id);
        *fresh = zremote::freshMediaLibsReply(name, id);
        return found.toUtf8();
    };

    ZMediaGroup *group = nullptr;
    ZMediaItemBase *doomed = nullptr;
    QString doomedGuid;
    struct Change
    {
        const char *what;
        std::function<void()> make;
        // A text the reply must now hold (or, with absent, must no longer hold)
        std::function<QString()> marker;
        bool absent;
    };
    const std::vector<Change> changes{
        {"nothing", [] {}, [&] { return clip->guid(); }, false},
        {"a rename without its message", [&] { clip->rename(QStringLiteral("quiet name"), false); },
         [] { return QStringLiteral("quiet name"); }, false},
        {"a name written in place, then its message",
         [&] {
             clip->info().name = QStringLiteral("written name");
             // As the art-text and subtitle settings tell of a name they wrote
             zmsg::post<ZMsg::ItemRenamed>(clip, clip, false);
         },
         [] { return QStringLiteral("written name"); }, false},
        {"an added clip",
         [&] {
             doomed = addClip(QStringLiteral("doomed.mp4"));
             doomedGuid = doomed ? doomed->guid() : QStringLiteral("no clip");
         },
         [&] { return doomedGuid; }, false},
        {"a new folder with an item",
         [&] {
             group = media->createGroup(ZSafeObjectRegistry::createGuid(), QStringLiteral("new folder"),
                                         top->groupType(), top, -1, true, true);
             st_PreplanMediaStru record;
             record.resourceid = ZSafeObjectRegistry::createGuid();
             record.name = QStringLiteral("in the folder");
             media->createItemFromInfo(group, record);
         },
         [] { return QStringLiteral("in the folder"); }, false},
        {"the folder renamed", [&] { group->setName(QStringLiteral("folder renamed")); },
         [] { return QStringLiteral("folder renamed"); }, false},
        {"the folder moved first", [&] { top->moveChild(group, 0); },
         [] { return QStringLiteral("folder renamed"); }, false},
        {"the folder hidden", [&] { group->setVisible(false); }, [] { return QStringLiteral("folder renamed"); }, true},
        {"a clip removed",
         [&] {
             media->removeItem(doomed);
             doomed = nullptr;
         },
         [&] { return doomedGuid; }, true},
    };
    QByteArray previous;
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        QByteArray fresh;
        const QByteArray received = exchange(&fresh);
        ASSERT_FALSE(received.isEmpty());
        EXPECT_EQ(received, fresh);
        // Each change shows in the very next reply
        EXPECT_NE(received, previous);
        EXPECT_EQ(received.contains(change.marker().toUtf8()), !change.absent) << received.left(400).toStdString();
        // Asked again unchanged: the same text
        QByteArray again;
        EXPECT_EQ(exchange(&again), again);
        previous = received;
    }
    EXPECT_TRUE(previous.contains(clip->guid().toUtf8()));

    // Another project: nothing of this one's library is left
    const QString keptGuid = clip->guid();
    ZProjectManager *projects = ZProjectManager::instance();
    projects->closeWithoutAsking();
    projects->setProjectState(ZProjectManager::NoProject);
    projects->newProject(folder.filePath(QStringLiteral("other.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    // The close dropped the tablet: it logs in again on the new project's server
    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->isListening(); }, 10000));
    tablet.close();
    loggedIn(tablet, QStringLiteral("tab-A"));
    QByteArray fresh;
    const QByteArray received = exchange(&fresh);
    EXPECT_EQ(received, fresh);
    EXPECT_FALSE(received.contains(keptGuid.toUtf8()));
}

TEST_F(Remote, ATabletPlacesMovesAndRemovesFilesOnTheCanvas)
{
    openProject();
    ZMediaItemBase *clip = addClip(QStringLiteral("blue.mp4"));
    ASSERT_NE(clip, nullptr);
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    ZProgramManager *programs = ZProgramManager::instance();
    ZProgramItem *program = programs->currentProgram();
    ASSERT_NE(program, nullptr);

    // The library tree lists the clip under its group
    const QJsonObject libs = tablet.request(QStringLiteral("ZorvaneMsg_GetMediaLibs"));
    const QString libsText = QString::fromUtf8(QJsonDocument(libs).toJson());
    EXPECT_TRUE(libsText.contains(clip->guid())) << libsText.toStdString();

    // In login mode 2 a drop may only replace: the empty canvas refuses it
    tablet.request(QStringLiteral("ZorvaneMsg_LoginMode"), QJsonObject{{QStringLiteral("type"), 2}});
    EXPECT_EQ(manager->loginMode(), 2);
    const QJsonObject refused = tablet.request(QStringLiteral("ZorvaneMsg_DropFile"),
                                               QJsonObject{{QStringLiteral("x-ratio"), 0.5},
                                                           {QStringLiteral("y-ratio"), 0.5},
                                                           {QStringLiteral("id"), clip->guid()}});
    EXPECT_EQ(refused.value(QStringLiteral("code")).toInt(), 0);
    EXPECT_EQ(refused.value(QStringLiteral("data")).toObject().value(QStringLiteral("error")).toInt(), 2);
    EXPECT_EQ(programs->totalFileCount(), 0);

    // Back in mode 1 the drop adds the clip to the current program, and the list is pushed
    tablet.request(QStringLiteral("ZorvaneMsg_LoginMode"), QJsonObject{{QStringLiteral("type"), 1}});
    const QJsonObject dropped = tablet.request(QStringLiteral("ZorvaneMsg_DropFile"),
                                               QJsonObject{{QStringLiteral("x-ratio"), 0.5},
                                                           {QStringLiteral("y-ratio"), 0.5},
                                                           {QStringLiteral("id"), clip->guid()}});
    EXPECT_EQ(dropped.value(QStringLiteral("code")).toInt(), 1) << QJsonDocument(dropped).toJson().toStdString();
    ASSERT_TRUE(zvtest::waitUntil([&] { return programs->totalFileCount() == 1; }, 10000));
    ZProgramFileItemBase *file = programs->fileItemAt(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->mediaItem(), clip);
    const QJsonObject list = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateProgFileList"));
    ASSERT_FALSE(list.isEmpty()) << "no program list push";
    ASSERT_EQ(list.value(QStringLiteral("data")).toArray().size(), 1);
    const QJsonObject entry = list.value(QStringLiteral("data")).toArray().first().toObject();
    EXPECT_EQ(entry.value(QStringLiteral("id")).toString(), file->guid());
    EXPECT_EQ(entry.value(QStringLiteral("media")).toObject().value(QStringLiteral("id")).toString(), clip->guid());
    EXPECT_EQ(entry.value(QStringLiteral("media")).toObject().value(QStringLiteral("url")).toString(), QString());
    EXPECT_TRUE(entry.value(QStringLiteral("dstRect")).toObject().contains(QStringLiteral("leftTop.x")));

    // Moved and turned by its four corners: the angle is the top edge's, the move is pushed
    const QJsonObject moved = tablet.request(QStringLiteral("ZorvaneMsg_FilePositionChanged"),
                                             QJsonObject{{QStringLiteral("id"), file->guid()},
                                                         {QStringLiteral("leftTop.x"), 100.0},
                                                         {QStringLiteral("leftTop.y"), 200.0},
                                                         {QStringLiteral("rightTop.x"), 1100.0},
                                                         {QStringLiteral("rightTop.y"), 1200.0},
                                                         {QStringLiteral("leftBottom.x"), -900.0},
                                                         {QStringLiteral("leftBottom.y"), 1200.0},
                                                         {QStringLiteral("rightBottom.x"), 100.0},
                                                         {QStringLiteral("rightBottom.y"), 2200.0}});
    EXPECT_EQ(moved.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_filePositionChanged"));
    ZRenderRectBase *rect = file->getRenderRectAt(0);
    ASSERT_NE(rect, nullptr);
    EXPECT_DOUBLE_EQ(rect->dstRect().pt[0].x, 100.0);
    EXPECT_DOUBLE_EQ(rect->dstRect().pt[1].y, 1200.0);
    EXPECT_NEAR(rect->angle(), 45.0, 0.01);
    const QJsonObject movedPush = tablet.waitFor(QStringLiteral("ZorvaneMsg_filePositionChanged"));
    ASSERT_FALSE(movedPush.isEmpty()) << "no position push";
    const QJsonObject movedEntry = movedPush.value(QStringLiteral("data")).toArray().first().toObject();
    EXPECT_FALSE(movedEntry.contains(QStringLiteral("bMute")));
    EXPECT_DOUBLE_EQ(movedEntry.value(QStringLiteral("dstRect")).toObject().value(QStringLiteral("leftTop.y")).toDouble(), 200.0);

    // The clip's thumbnail, as Base64 PNG, under the one reply that answers code 0
    QByteArray png;
    zvtest::waitUntil(
        [&] {
            const QJsonObject reply = tablet.request(QStringLiteral("ZorvaneMsg_GetThumbnail"), QJsonObject{{QStringLiteral("id"), clip->guid()}});
            EXPECT_EQ(reply.value(QStringLiteral("code")).toInt(), 0);
            png = QByteArray::fromBase64(reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("image")).toString().toLatin1());
            return !png.isEmpty();
        },
        15000);
    EXPECT_TRUE(png.startsWith("\x89PNG")) << "no PNG thumbnail";

    // The output copied into the pre-edit area (its programs made anew); refused, yet answered,
    // while the area is locked
    auto preeditGuids = [&] {
        QStringList guids;
        for (ZProgramItem *each : programs->preeditStagePrograms())
            guids << each->guid();
        return guids;
    };
    const QStringList preeditBefore = preeditGuids();
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_Locked"), true);
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_CopyOutPutToEdit")).value(QStringLiteral("code")).toInt(), 1);
    settle(tablet);
    EXPECT_EQ(preeditGuids(), preeditBefore);
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_Locked"), false);
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_CopyOutPutToEdit")).value(QStringLiteral("code")).toInt(), 1);
    EXPECT_TRUE(zvtest::waitUntil([&] { return !preeditGuids().isEmpty() && preeditGuids() != preeditBefore; }, 15000))
        << "the output was not copied into the pre-edit area";

    // Seeking takes "pos" only as text: "3000" goes to 3 s, the number 5000 to the start
    ZUserCallerImpl::instance()->pauseProgramFile(file->guid());
    tablet.request(QStringLiteral("ZorvaneMsg_ProgFileSeek"), QJsonObject{{QStringLiteral("id"), file->guid()}, {QStringLiteral("pos"), QStringLiteral("3000")}});
    EXPECT_TRUE(zvtest::waitUntil([&] { return qAbs(file->currentPosition() - 3000) < 250; }, 10000)) << file->currentPosition();
    const QJsonObject state = tablet.request(QStringLiteral("ZorvaneMsg_GetProgFilePlayState"), QJsonObject{{QStringLiteral("id"), file->guid()}});
    EXPECT_TRUE(state.value(QStringLiteral("data")).toObject().value(QStringLiteral("curPos")).isString());
    EXPECT_EQ(state.value(QStringLiteral("data")).toObject().value(QStringLiteral("state")).toInt(), 0);
    tablet.request(QStringLiteral("ZorvaneMsg_ProgFileSeek"), QJsonObject{{QStringLiteral("id"), file->guid()}, {QStringLiteral("pos"), 5000}});
    EXPECT_TRUE(zvtest::waitUntil([&] { return file->currentPosition() < 250; }, 10000)) << file->currentPosition();

    // A file's sound: an unknown id reads as muted; muting runs the command and is pushed
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_GetProgFileMute"), QJsonObject{{QStringLiteral("id"), QStringLiteral("{none}")}})
                  .value(QStringLiteral("data")).toObject().value(QStringLiteral("bMute")).toBool(), true);
    ASSERT_TRUE(file->isAudioEnabled());
    tablet.request(QStringLiteral("ZorvaneMsg_SetProgFileMute"),
                   QJsonObject{{QStringLiteral("id"), file->guid()}, {QStringLiteral("bMute"), true}});
    EXPECT_FALSE(file->isAudioEnabled());
    // (the drop's own settings may have been pushed before, unmuted)
    QJsonObject mutePush;
    zvtest::waitUntil(
        [&] {
            const QJsonObject next = tablet.waitFor(QStringLiteral("ZorvaneMsg_SetProgFileMute"), 50);
            if (next.value(QStringLiteral("data")).toObject().value(QStringLiteral("bMute")).toBool())
                mutePush = next;
            return !mutePush.isEmpty();
        },
        10000);
    ASSERT_FALSE(mutePush.isEmpty()) << "no file mute push";
    EXPECT_EQ(mutePush.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toString(), file->guid());
    EXPECT_TRUE(mutePush.value(QStringLiteral("data")).toObject().value(QStringLiteral("bMute")).toBool());
    EXPECT_TRUE(tablet.request(QStringLiteral("ZorvaneMsg_GetProgFileMute"), QJsonObject{{QStringLiteral("id"), file->guid()}})
                    .value(QStringLiteral("data")).toObject().value(QStringLiteral("bMute")).toBool());
    // Another change of the file's settings (its lock) is no mute push
    settle(tablet);
    const int mutePushes = tablet.count(QStringLiteral("ZorvaneMsg_SetProgFileMute"));
    ZUserCallerImpl::instance()->lockProgramFile(file->guid(), true);
    ASSERT_TRUE(zvtest::waitUntil([&] { return file->isLocked(); }, 10000));
    ZUserCallerImpl::instance()->lockProgramFile(file->guid(), false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !file->isLocked(); }, 10000));
    settle(tablet);
    EXPECT_EQ(tablet.count(QStringLiteral("ZorvaneMsg_SetProgFileMute")), mutePushes);

    // The selection: set by id and pushed; an id of nothing leaves it; the empty id clears it
    tablet.request(QStringLiteral("ZorvaneMsg_SetCurSelectFile"), QJsonObject{{QStringLiteral("id"), file->guid()}});
    EXPECT_EQ(programs->curSelectFile(), file);
    EXPECT_EQ(tablet.waitFor(QStringLiteral("ZorvaneMsg_SetCurSelectFile")).value(QStringLiteral("data")).toObject()
                  .value(QStringLiteral("id")).toString(), file->guid());
    tablet.request(QStringLiteral("ZorvaneMsg_SetCurSelectFile"), QJsonObject{{QStringLiteral("id"), QStringLiteral("{none}")}});
    EXPECT_EQ(programs->curSelectFile(), file);
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_GetCurSelectFile")).value(QStringLiteral("data")).toObject()
                  .value(QStringLiteral("id")).toString(), file->guid());
    tablet.request(QStringLiteral("ZorvaneMsg_SetCurSelectFile"), QJsonObject{{QStringLiteral("id"), QString()}});
    EXPECT_EQ(programs->curSelectFile(), nullptr);

    // A web page item's address: set when it differs, a change of scheme alone is no change
    const QString pageGuid = ZSafeObjectRegistry::createGuid();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddWebBrowser(pageGuid, ZMediaManager::instance()->topGroup(1))));
    ZMediaItemBase *page = ZMediaManager::instance()->findItem(pageGuid);
    ASSERT_NE(page, nullptr);
    page->setPath(QStringLiteral("http://example.org/a"));
    tablet.request(QStringLiteral("ZorvaneMsg_SetBrowserUrl"),
                   QJsonObject{{QStringLiteral("id"), pageGuid}, {QStringLiteral("url"), QStringLiteral("https://example.org/a")}});
    EXPECT_EQ(page->path(), QStringLiteral("http://example.org/a"));
    tablet.request(QStringLiteral("ZorvaneMsg_SetBrowserUrl"),
                   QJsonObject{{QStringLiteral("id"), pageGuid}, {QStringLiteral("url"), QStringLiteral("https://example.org/b")}});
    EXPECT_EQ(page->path(), QStringLiteral("https://example.org/b"));
    // The page told of a load (as its page player reports one): the tablet hears the address,
    // fully percent-encoded
    auto *browser = qobject_cast<ZBrowserMediaItem *>(page);
    ASSERT_NE(browser, nullptr);
    browser->onLoadFinished(page->name(), QImage(), QStringLiteral("http://example.org/路 径"));
    const QJsonObject loaded = tablet.waitFor(QStringLiteral("ZorvaneMsg_SetBrowserUrl"), 10000);
    ASSERT_FALSE(loaded.isEmpty()) << "no address push";
    EXPECT_FALSE(loaded.contains(QStringLiteral("identificationID")));
    EXPECT_EQ(loaded.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toString(), pageGuid);
    EXPECT_EQ(loaded.value(QStringLiteral("data")).toObject().value(QStringLiteral("url")).toString(),
              QStringLiteral("http://example.org/%E8%B7%AF%20%E5%BE%84"));
    // A clip is no web page
    tablet.request(QStringLiteral("ZorvaneMsg_SetBrowserUrl"),
                   QJsonObject{{QStringLiteral("id"), clip->guid()}, {QStringLiteral("url"), QStringLiteral("https://example.org/c")}});
    EXPECT_NE(clip->path(), QStringLiteral("https://example.org/c"));

    // Deleting it removes it from the program, and the tablet hears of it
    tablet.request(QStringLiteral("ZorvaneMsg_DeleteProgFile"), QJsonObject{{QStringLiteral("id"), file->guid()}});
    EXPECT_EQ(programs->totalFileCount(), 0);
    EXPECT_FALSE(tablet.waitFor(QStringLiteral("ZorvaneMsg_DeleteProgFile"), 10000).isEmpty());
}

TEST_F(Remote, PrePlansAreMadeAndOpenedFromTheTablet)
{
    openProject();
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *group = ordinaryPrePlanGroup();
    ASSERT_NE(group, nullptr);

    const QJsonObject made = tablet.request(QStringLiteral("ZorvaneMsg_AddPreplan"),
                                            QJsonObject{{QStringLiteral("name"), QStringLiteral("预案1")}});
    ASSERT_EQ(made.value(QStringLiteral("code")).toInt(), 1) << QJsonDocument(made).toJson().toStdString();
    const QString id = made.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toString();
    EXPECT_EQ(made.value(QStringLiteral("data")).toObject().value(QStringLiteral("type")).toInt(), 131072);
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(media->findItem(id));
    ASSERT_NE(preplan, nullptr);
    EXPECT_EQ(preplan->name(), QStringLiteral("预案1"));
    EXPECT_EQ(preplan->parentGroup(), group);

    const QJsonObject twin = tablet.request(QStringLiteral("ZorvaneMsg_AddPreplan"),
                                            QJsonObject{{QStringLiteral("name"), QStringLiteral("  预案1 ")}});
    EXPECT_EQ(twin.value(QStringLiteral("code")).toInt(), 0);
    EXPECT_EQ(twin.value(QStringLiteral("data")).toObject().value(QStringLiteral("error")).toInt(), 1);
    EXPECT_EQ(twin.value(QStringLiteral("data")).toObject().value(QStringLiteral("msg")).toString(), QStringLiteral("与其他预案重名"));
    const QJsonObject bare = tablet.request(QStringLiteral("ZorvaneMsg_AddPreplan"), QJsonObject());
    EXPECT_EQ(bare.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_AddPreplan"));
    EXPECT_FALSE(bare.contains(QStringLiteral("code")));
    const QJsonObject named = tablet.request(QStringLiteral("ZorvaneMsg_AddPreplan"), QJsonObject{{QStringLiteral("name"), QString()}});
    EXPECT_EQ(named.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_EQ(named.value(QStringLiteral("data")).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("预案2"));

    // Opened by id with "RealMode" on: it comes to the output, and the mark is pushed
    const QJsonObject opened = tablet.request(QStringLiteral("ZorvaneMsg_PlayPrePlan"), QJsonObject{{QStringLiteral("id"), id}});
    EXPECT_EQ(opened.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_TRUE(opened.value(QStringLiteral("data")).isObject());
    const QJsonObject mark = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdatePrePlanUsingMark"), 20000);
    ASSERT_FALSE(mark.isEmpty()) << "no pre-plan mark push";
    EXPECT_EQ(mark.value(QStringLiteral("data")).toObject().value(QStringLiteral("outPutingPrePlanId")).toString(), id);
    const QJsonObject asked = tablet.request(QStringLiteral("ZorvaneMsg_GetPrePlanUsingMark"));
    EXPECT_EQ(asked.value(QStringLiteral("data")).toObject().value(QStringLiteral("outPutingPrePlanId")).toString(), id);
    EXPECT_EQ(asked.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_UpdatePrePlanUsingMark"));

    // Nothing in the program posts these two yet; the tablet is told when something does
    zmsg::post<ZMsg::PreplanAdded>(nullptr, preplan, true);
    const QJsonObject added = tablet.waitFor(QStringLiteral("ZorvaneMsg_PrePlanAddComplete"));
    EXPECT_EQ(added.value(QStringLiteral("data")).toObject(),
              (QJsonObject{{QStringLiteral("type"), 131072}, {QStringLiteral("name"), QStringLiteral("预案1")},
                           {QStringLiteral("id"), id}, {QStringLiteral("isusing"), false}}));
    zmsg::post<ZMsg::MediaLibsChanged>(nullptr, true);
    const QJsonObject libraries = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateMediaLibs"));
    EXPECT_FALSE(libraries.contains(QStringLiteral("data")));
    EXPECT_TRUE(QJsonDocument(libraries).toJson().contains(id.toUtf8())) << "the pushed library lacks the pre-plan";

    // Closing the project clears the marks (those GetPrePlanUsingMark reports); the tablet is
    // told, then dropped, so it can ask no more
    ZProjectManager::instance()->closeWithoutAsking();
    ASSERT_FALSE(tablet.waitFor(QStringLiteral("ZorvaneMsg_CloseProject"), 15000).isEmpty());
    EXPECT_EQ(manager->outputingPrePlanId(), QString());
    EXPECT_EQ(manager->editingPrePlanId(), QString());
}

TEST_F(Remote, AClientThatAnswersNoPingIsDroppedAtTheSixthTick)
{
    manager->setHeartBeatInterval(40);
    MessageCounter lost(1014);
    SilentClient silent;
    ASSERT_TRUE(silent.open());
    silent.sendText(QByteArrayLiteral(
        "{\"ZorvaneMsg\":\"ZorvaneMsg_Authentication\",\"identificationID\":\"s\",\"params\":"
        "{\"username\":\"pad\",\"password\":\"secret\",\"deviceid\":\"mute-tab\"}}"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->currentClient() != nullptr; }, 10000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return silent.received().contains("\"code\": 1"); }, 10000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->currentClient() == nullptr; }, 10000));
    // Five pings went out before the drop (opcode 0x89, empty payload); the last one may still be
    // on its way to the client when the server has dropped it
    const auto pings = [&] { return silent.received().count(QByteArrayLiteral("\x89\x00")); };
    zvtest::waitUntil([&] { return pings() >= 5; }, 5000);
    EXPECT_EQ(pings(), 5);
    ASSERT_TRUE(zvtest::waitUntil([&] { return lost.count > 0; }, 5000));
    // Several more periods pass: the loss was told once, and no ping came after the drop
    zvtest::waitUntil([] { return false; }, 400);
    EXPECT_EQ(lost.count, 1);
    EXPECT_EQ(pings(), 5);
    ASSERT_TRUE(zvtest::waitUntil([&] { return silent.isClosed(); }, 5000));

    // A tablet that answers pings stays through many periods
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    zvtest::waitUntil([] { return false; }, 600);
    EXPECT_NE(manager->currentClient(), nullptr);
    EXPECT_TRUE(tablet.isConnected());
}

TEST_F(Remote, TheServerFollowsSettingsTheProjectAndSynchronisation)
{
    openProject();
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    ZUserCallerImpl *user = ZUserCallerImpl::instance();
    ZConfiger *config = ZConfiger::instance();

    // Switched off: the server goes, the tablet stays and is still answered
    user->sysSetting({{QStringLiteral("CouldControlEnable"), false}});
    ASSERT_TRUE(zvtest::waitUntil([&] { return !manager->isListening(); }, 10000));
    settle(tablet);
    // On again with another role: nothing listens; a change naming the key with role 2 starts it
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 1);
    user->sysSetting({{QStringLiteral("CouldControlEnable"), true}});
    ASSERT_TRUE(zvtest::waitUntil([&] { return config->getConfigBool(QStringLiteral("CouldControlEnable")); }, 10000));
    zvtest::waitUntil([] { return false; }, 200);
    EXPECT_FALSE(manager->isListening());
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 2);
    applySettings({{QStringLiteral("CouldControlEnable"), true}});
    EXPECT_TRUE(manager->isListening());

    // A synchronisation with the related hosts: pushed, and requests dropped until it ends
    QWebSocket *serverSide = manager->connections().value(0);
    ASSERT_NE(serverSide, nullptr);
    int arrived = 0;
    QObject::connect(serverSide, &QWebSocket::textMessageReceived, serverSide, [&] { ++arrived; });
    // As the project's synchronisation tells of its beginning and end (it waits for hosts meanwhile)
    zmsg::post<ZMsg::HostSyncBegin>(nullptr, false);
    const QJsonObject begins = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateStateChanged"));
    ASSERT_FALSE(begins.isEmpty());
    EXPECT_TRUE(begins.value(QStringLiteral("data")).toObject().value(QStringLiteral("isUpdating")).toBool());
    tablet.send(QStringLiteral("ZorvaneMsg_GetBlackScreen"), QJsonObject(), QStringLiteral("during"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return arrived == 1; }, 5000));
    zmsg::post<ZMsg::HostSyncEnd>(nullptr, false);
    const QJsonObject ends = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateStateChanged"));
    EXPECT_FALSE(ends.value(QStringLiteral("data")).toObject().value(QStringLiteral("isUpdating")).toBool(true));
    settle(tablet);
    EXPECT_EQ(tablet.count(QStringLiteral("ZorvaneMsg_GetBlackScreen")), 0);

    // Closing the project: pushed, the server stops; the title bar's tablet panel then drops the
    // tablet as the operator's button does
    ZProjectManager::instance()->closeWithoutAsking();
    EXPECT_FALSE(tablet.waitFor(QStringLiteral("ZorvaneMsg_CloseProject"), 15000).isEmpty());
    EXPECT_TRUE(zvtest::waitUntil([&] { return !manager->isListening(); }, 5000));
    const QJsonObject gone = tablet.waitFor(QStringLiteral("ZorvaneMsg_DisconnectWebSocket"));
    ASSERT_FALSE(gone.isEmpty());
    EXPECT_EQ(gone.value(QStringLiteral("data")).toObject().value(QStringLiteral("discode")).toInt(), 1);
    EXPECT_TRUE(zvtest::waitUntil([&] { return manager->currentClient() == nullptr; }, 5000));
}

TEST_F(Remote, TheCloudPlatformNeedsItsTokenAndPublishesIntoPlaces)
{
    openProject();
    ZMediaItemBase *clip = addClip(QStringLiteral("cloud.mp4"));
    ASSERT_NE(clip, nullptr);
    RemoteClient cloud;
    ASSERT_TRUE(cloud.open());
    auto cloudRequest = [&](const QString &name, const QJsonObject &data) {
        cloud.sendRaw(QJsonObject{{QStringLiteral("ZorvaneMsg"), name},
                                  {QStringLiteral("zorvane_server_id"), 77},
                                  {QStringLiteral("data"), data}});
    };
    auto lastReply = [&](const QString &type) {
        QJsonObject found;
        zvtest::waitUntil(
            [&] {
                for (const QJsonObject &message : cloud.messages()) {
                    if (message.value(QStringLiteral("type")).toString() == type)
                        found = message;
                }
                return !found.isEmpty();
            },
            10000);
        cloud.clear();
        return found;
    };
    // Without the token: nothing is answered
    cloudRequest(QStringLiteral("CloudPlatformMsg_Login"), QJsonObject{{QStringLiteral("token"), QStringLiteral("guess")}});
    cloudRequest(QStringLiteral("CloudPlatformMsg_GetAllFiles"), QJsonObject());
    settle(cloud);
    EXPECT_TRUE(cloud.texts().isEmpty()) << cloud.texts().join(' ').toStdString();

    cloudRequest(QStringLiteral("CloudPlatformMsg_Login"), QJsonObject{{QStringLiteral("token"), QStringLiteral("tok-123")}});
    settle(cloud);
    EXPECT_TRUE(cloud.texts().isEmpty()) << "a login is not answered";
    cloudRequest(QStringLiteral("CloudPlatformMsg_GetAllFiles"), QJsonObject());
    const QJsonObject empty = lastReply(QStringLiteral("get_devices"));
    EXPECT_EQ(empty.value(QStringLiteral("role")).toString(), QStringLiteral("zorvane"));
    EXPECT_EQ(empty.value(QStringLiteral("zorvane_server_id")).toInt(), 77);
    EXPECT_EQ(empty.value(QStringLiteral("state")).toInt(), 1);
    EXPECT_FALSE(empty.contains(QStringLiteral("ZorvaneMsg")));
    EXPECT_EQ(empty.value(QStringLiteral("params")).toObject().value(QStringLiteral("devices")).toArray().size(), 0);

    // Publishing into a place that is empty adds the clip there, unturned
    const QJsonObject place{{QStringLiteral("x"), 1000},         {QStringLiteral("y"), 2000},
                            {QStringLiteral("width"), 4000},     {QStringLiteral("height"), 3000},
                            {QStringLiteral("media_unc"), clip->path()}, {QStringLiteral("device_command_id"), 5},
                            {QStringLiteral("fabu_id"), 6},      {QStringLiteral("device_id"), 7},
                            {QStringLiteral("token"), QStringLiteral("pub")}};
    cloudRequest(QStringLiteral("CloudPlatformMsg_DropFile"), place);
    const QJsonObject published = lastReply(QStringLiteral("playlist"));
    const QJsonObject params = published.value(QStringLiteral("params")).toObject();
    EXPECT_EQ(params.value(QStringLiteral("state")).toInt(), 7);
    EXPECT_EQ(params.value(QStringLiteral("fabu_id")).toInt(), 6);
    EXPECT_EQ(params.value(QStringLiteral("token")).toString(), QStringLiteral("pub"));
    ZProgramManager *programs = ZProgramManager::instance();
    ASSERT_TRUE(zvtest::waitUntil([&] { return programs->totalFileCount() == 1; }, 10000));
    ZRenderRectBase *rect = programs->fileItemAt(0)->getRenderRectAt(0);
    ASSERT_NE(rect, nullptr);
    EXPECT_DOUBLE_EQ(rect->dstRect().pt[0].x, 1000.0);
    EXPECT_DOUBLE_EQ(rect->dstRect().pt[3].y, 5000.0);
    cloudRequest(QStringLiteral("CloudPlatformMsg_GetAllFiles"), QJsonObject());
    const QJsonArray devices = lastReply(QStringLiteral("get_devices")).value(QStringLiteral("params")).toObject()
                                   .value(QStringLiteral("devices")).toArray();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.first().toObject().value(QStringLiteral("x")).toInt(), 1000);
    EXPECT_DOUBLE_EQ(devices.first().toObject().value(QStringLiteral("width")).toDouble(), 4000.0);

    // Publishing into the same place again replaces the media there (a file of the cloud's folder)
    ZConfiger::instance()->setConfigValue(QStringLiteral("CloudMediaRoot"), folder.path());
    const QString second = zvtest::makeColourClip(folder.path(), QStringLiteral("red.mp4"), QStringLiteral("red"), 5);
    ASSERT_FALSE(second.isEmpty());
    QJsonObject again = place;
    again.insert(QStringLiteral("media_unc"), second);
    ZProgramFileItemBase *placed = programs->fileItemAt(0);
    cloudRequest(QStringLiteral("CloudPlatformMsg_DropFile"), again);
    lastReply(QStringLiteral("playlist"));
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            ZProgramFileItemBase *now = programs->fileItemAt(0);
            return programs->totalFileCount() == 1 && now && now->mediaItem() && now->mediaItem()->path() == second;
        },
        15000))
        << "the place's media was not replaced";
    EXPECT_NE(ZMediaManager::instance()->findItemByPath(second), nullptr) << "the cloud's file joined the library";
    Q_UNUSED(placed)
    // A locked file item is no place
    ZUserCallerImpl::instance()->lockProgramFile(programs->fileItemAt(0)->guid(), true);
    ASSERT_TRUE(zvtest::waitUntil([&] { return programs->fileItemAt(0)->isLocked(); }, 10000));
    cloudRequest(QStringLiteral("CloudPlatformMsg_GetAllFiles"), QJsonObject());
    EXPECT_EQ(lastReply(QStringLiteral("get_devices")).value(QStringLiteral("params")).toObject()
                  .value(QStringLiteral("devices")).toArray().size(), 0);
    ZUserCallerImpl::instance()->lockProgramFile(programs->fileItemAt(0)->guid(), false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !programs->fileItemAt(0)->isLocked(); }, 10000));

    // A path outside the library and outside "CloudMediaRoot" is not taken in
    QJsonObject outside = place;
    outside.insert(QStringLiteral("media_unc"), QStringLiteral("/etc/passwd"));
    outside.insert(QStringLiteral("x"), 0);
    cloudRequest(QStringLiteral("CloudPlatformMsg_DropFile"), outside);
    lastReply(QStringLiteral("playlist"));
    EXPECT_EQ(ZMediaManager::instance()->findItemByPath(QStringLiteral("/etc/passwd")), nullptr);
    EXPECT_EQ(programs->totalFileCount(), 1);

    // Clearing the place removes what sits there
    cloudRequest(QStringLiteral("CloudPlatformMsg_DelFileOnPos"), place);
    const QJsonObject cleared = lastReply(QStringLiteral("delete_playlist"));
    EXPECT_EQ(cleared.value(QStringLiteral("params")).toObject().value(QStringLiteral("state")).toInt(), 3);
    EXPECT_TRUE(zvtest::waitUntil([&] { return programs->totalFileCount() == 0; }, 10000));

    // Two files at one place stand as one place, the higher one takes a publication; a clock is
    // no place, nor is it cleared with a place elsewhere
    cloudRequest(QStringLiteral("CloudPlatformMsg_DropFile"), place);
    lastReply(QStringLiteral("playlist"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return programs->totalFileCount() == 1; }, 10000));
    ZProgramItem *main = realStage()->mainProgram();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->getCurrentLayer(), nullptr);
    const QString layer = main->getCurrentLayer()->guid();
    ZUserCallerImpl *user = ZUserCallerImpl::instance();
    user->addMediaToLayer(clip->guid(), layer, programs->fileItemAt(0)->getRenderRectAt(0)->dstRect(), 0, false);
    const QString clockGuid = ZSafeObjectRegistry::createGuid();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddNumClock(clockGuid, ZMediaManager::instance()->topGroup(1))));
    ASSERT_NE(ZMediaManager::instance()->findItem(clockGuid), nullptr);
    user->addMediaToLayer(clockGuid, layer, pointRectMakeRotated(PointD{20000, 0}, 0.0f, 2000, 1000), 0, false);
    ASSERT_TRUE(zvtest::waitUntil([&] { return programs->totalFileCount() == 3; }, 10000));
    cloudRequest(QStringLiteral("CloudPlatformMsg_GetAllFiles"), QJsonObject());
    const QJsonArray one = lastReply(QStringLiteral("get_devices")).value(QStringLiteral("params")).toObject()
                               .value(QStringLiteral("devices")).toArray();
    ASSERT_EQ(one.size(), 1) << QJsonDocument(one).toJson().toStdString();
    EXPECT_EQ(one.first().toObject().value(QStringLiteral("y")).toInt(), 2000);
    QList<ZProgramFileItemBase *> twins;
    for (ZProgramFileItemBase *file : main->getAllFiles(-1)) {
        if (file->mediaItem() == clip)
            twins << file;
    }
    ASSERT_EQ(twins.size(), 2);
    ZProgramFileItemBase *higher =
        main->getFileIndexInProgram(twins.at(0)) > main->getFileIndexInProgram(twins.at(1)) ? twins.at(0) : twins.at(1);
    ZProgramFileItemBase *lowerTwin = higher == twins.at(0) ? twins.at(1) : twins.at(0);
    const QString lowerGuid = lowerTwin->guid();
    cloudRequest(QStringLiteral("CloudPlatformMsg_DropFile"), again);
    lastReply(QStringLiteral("playlist"));
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            int second = 0;
            for (ZProgramFileItemBase *file : main->getAllFiles(-1))
                second += file->mediaItem() && file->mediaItem()->path() == again.value(QStringLiteral("media_unc")).toString() ? 1 : 0;
            return second == 1;
        },
        15000))
        << "the higher file at the place did not take the publication";
    EXPECT_EQ(dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(lowerGuid)), lowerTwin)
        << "the lower file was replaced too";
    EXPECT_EQ(lowerTwin->mediaItem(), clip);
    cloudRequest(QStringLiteral("CloudPlatformMsg_DelFileOnPos"), place);
    lastReply(QStringLiteral("delete_playlist"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return programs->totalFileCount() == 1; }, 10000));
    EXPECT_EQ(programs->fileItemAt(0)->mediaItem(), ZMediaManager::instance()->findItem(clockGuid));
}

// Whether a program of the list holds a file item of the media item.
bool holds(const QList<ZProgramItem *> &programs, ZMediaItemBase *media)
{
    for (ZProgramItem *program : programs) {
        for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
            if (file->mediaItem() == media)
                return true;
        }
    }
    return false;
}

TEST_F(Remote, APrePlanIsOverwrittenOpenedByItsPlaceAndThePreeditAreaGoesToTheOutput)
{
    openProject();
    ZMediaItemBase *clip = addClip(QStringLiteral("scene.mp4"));
    ASSERT_NE(clip, nullptr);
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    ZMediaManager *media = ZMediaManager::instance();
    ZProgramManager *programs = ZProgramManager::instance();
    ZMediaGroup *group = ordinaryPrePlanGroup();
    ASSERT_NE(group, nullptr);

    // Made from the empty output, then overwritten once the tablet has placed the clip there
    const QJsonObject made = tablet.request(QStringLiteral("ZorvaneMsg_AddPreplan"), QJsonObject{{QStringLiteral("name"), QStringLiteral("场景")}});
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(
        media->findItem(made.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toString()));
    ASSERT_NE(preplan, nullptr) << QJsonDocument(made).toJson().toStdString();
    EXPECT_EQ(preplan->fileCount(), 0);
    tablet.request(QStringLiteral("ZorvaneMsg_DropFile"),
                   QJsonObject{{QStringLiteral("x-ratio"), 0.3}, {QStringLiteral("y-ratio"), 0.3}, {QStringLiteral("id"), clip->guid()}});
    ASSERT_TRUE(zvtest::waitUntil([&] { return holds(programs->realStagePrograms(), clip); }, 10000));
    const QJsonObject overwritten = tablet.request(QStringLiteral("ZorvaneMsg_UpdatePrePlan"), QJsonObject{{QStringLiteral("id"), preplan->guid()}});
    EXPECT_EQ(overwritten.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_UpdatePreplan"));
    EXPECT_EQ(overwritten.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_TRUE(zvtest::waitUntil([&] { return preplan->fileCount() == 1; }, 10000)) << "the pre-plan was not overwritten";

    // The output cleared from the tablet; the work mode to the pre-edit area
    tablet.request(QStringLiteral("ZorvaneMsg_ClearFileOnCanvas"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !holds(programs->realStagePrograms(), clip); }, 10000));
    tablet.request(QStringLiteral("ZorvaneMsg_PretidingModeChanged"), QJsonObject{{QStringLiteral("realMode"), false}});
    ASSERT_FALSE(ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode")));

    // By its place: one past the group's end opens nothing; its own place opens it in the
    // pre-edit area, and the pre-edit mark is pushed
    const int groupIndex = group->indexInParent();
    const QJsonObject none = tablet.request(QStringLiteral("ZorvaneMsg_IndexInvokePrePlan"),
                                            QJsonObject{{QStringLiteral("groupIndex"), groupIndex}, {QStringLiteral("index"), group->childCount()}});
    EXPECT_EQ(none.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_TRUE(none.value(QStringLiteral("data")).isObject());
    settle(tablet);
    EXPECT_TRUE(tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdatePrePlanUsingMark"), 500).isEmpty());
    EXPECT_FALSE(holds(programs->preeditStagePrograms(), clip));
    tablet.request(QStringLiteral("ZorvaneMsg_IndexInvokePrePlan"),
                   QJsonObject{{QStringLiteral("groupIndex"), groupIndex}, {QStringLiteral("index"), preplan->indexInParent()}});
    const QJsonObject mark = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdatePrePlanUsingMark"), 20000);
    ASSERT_FALSE(mark.isEmpty()) << "no pre-plan mark push";
    EXPECT_EQ(mark.value(QStringLiteral("data")).toObject().value(QStringLiteral("editingPrePlanId")).toString(), preplan->guid());
    ASSERT_TRUE(zvtest::waitUntil([&] { return holds(programs->preeditStagePrograms(), clip); }, 15000));
    EXPECT_FALSE(holds(programs->realStagePrograms(), clip));

    // The pre-edit area to the output: the clip plays there; a stop of the real side stops it
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_OutPutToEchoWindow")).value(QStringLiteral("code")).toInt(), 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return holds(programs->realStagePrograms(), clip); }, 15000))
        << "the pre-edit area did not go to the output";
    ZProgramItem *shown = nullptr;
    for (ZProgramItem *program : programs->realStagePrograms()) {
        if (holds({program}, clip))
            shown = program;
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return shown->isProgramPlaying(); }, 15000));
    ZProgramFileItemBase *file = nullptr;
    for (ZProgramFileItemBase *each : shown->getAllFiles(-1)) {
        if (each->mediaItem() == clip)
            file = each;
    }
    ASSERT_NE(file, nullptr);
    // The cut to the output ends first, as the operator sees it end
    ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 15000));
    tablet.request(QStringLiteral("ZorvaneMsg_Stop"), QJsonObject{{QStringLiteral("onlySetReal"), true}});
    // The program and its file stop (the file's state comes from its player: on a busy machine
    // after the program's)
    EXPECT_TRUE(zvtest::waitUntil([&] { return !shown->isProgramPlaying() && file->playState() != 9; }, 15000))
        << "the real stage still plays";

    // One file item of the clip: paused and played again by its own play state
    tablet.request(QStringLiteral("ZorvaneMsg_SetProgFilePlayState"), QJsonObject{{QStringLiteral("id"), file->guid()}, {QStringLiteral("playState"), 1}});
    EXPECT_TRUE(zvtest::waitUntil([&] { return file->playState() == 9; }, 15000)) << file->playState();
    const QJsonObject playing = tablet.request(QStringLiteral("ZorvaneMsg_GetProgFilePlayState"), QJsonObject{{QStringLiteral("id"), file->guid()}});
    EXPECT_EQ(playing.value(QStringLiteral("data")).toObject().value(QStringLiteral("state")).toInt(), 1);
    tablet.request(QStringLiteral("ZorvaneMsg_SetProgFilePlayState"), QJsonObject{{QStringLiteral("id"), file->guid()}, {QStringLiteral("playState"), 2}});
    EXPECT_TRUE(zvtest::waitUntil([&] { return file->playState() != 9; }, 15000));
    // A play state that names nothing changes nothing
    tablet.request(QStringLiteral("ZorvaneMsg_SetProgFilePlayState"), QJsonObject{{QStringLiteral("id"), file->guid()}, {QStringLiteral("playState"), 7}});
    settle(tablet);
    EXPECT_NE(file->playState(), 9);
}

TEST_F(Remote, TheCanvasViewScrollsLayersMoveAndTheMonitorsAndPicturesAnswer)
{
    openProject();
    ZMediaItemBase *clip = addClip(QStringLiteral("layer.mp4"));
    ASSERT_NE(clip, nullptr);
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    ZProgramManager *programs = ZProgramManager::instance();

    // A clip the operator adds now: the tablet hears the library change and the clip's thumbnail
    ZMediaItemBase *later = addClip(QStringLiteral("later.mp4"));
    ASSERT_NE(later, nullptr);
    const QJsonObject changed = tablet.waitFor(QStringLiteral("ZorvaneMsg_MediaLibsChanged"), 10000);
    ASSERT_FALSE(changed.isEmpty()) << "no push of the library's change";
    EXPECT_EQ(changed.value(QStringLiteral("data")).toObject(), QJsonObject());
    QJsonObject thumb;
    zvtest::waitUntil(
        [&] {
            const QJsonObject next = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateThumbnailImage"), 50);
            if (next.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toString() == later->guid())
                thumb = next;
            return !thumb.isEmpty();
        },
        15000);
    ASSERT_FALSE(thumb.isEmpty()) << "no push of the clip's thumbnail";
    EXPECT_TRUE(QByteArray::fromBase64(thumb.value(QStringLiteral("data")).toObject().value(QStringLiteral("image")).toString().toLatin1())
                    .startsWith("\x89PNG"));

    // Zoomed in, the view scrolls to where the tablet asks; the new view is pushed
    for (int i = 0; i < 4; ++i)
        tablet.request(QStringLiteral("ZorvaneMsg_CanvasScaleChanged"), QJsonObject{{QStringLiteral("scaleAdd"), 1}});
    settle(tablet);
    const QJsonObject before = tablet.request(QStringLiteral("ZorvaneMsg_GetViewCanvasInfo")).value(QStringLiteral("data")).toObject();
    tablet.clear();
    const QJsonObject scrolled = tablet.request(QStringLiteral("ZorvaneMsg_CanvasViewArea"),
                                                QJsonObject{{QStringLiteral("cavasXOffset"), 40}, {QStringLiteral("cavasYOffset"), 30}});
    EXPECT_EQ(scrolled.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_UpdateViewCanvasInfo"));
    const QJsonObject after = tablet.request(QStringLiteral("ZorvaneMsg_GetViewCanvasInfo")).value(QStringLiteral("data")).toObject();
    EXPECT_NE(after.value(QStringLiteral("cavasXOffset")).toInt(), before.value(QStringLiteral("cavasXOffset")).toInt())
        << QJsonDocument(after).toJson().toStdString();
    QJsonObject viewPush;
    zvtest::waitUntil(
        [&] {
            const QJsonObject next = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateViewCanvasInfo"), 50);
            if (!next.isEmpty() && !next.contains(QStringLiteral("identificationID")))
                viewPush = next;
            return !viewPush.isEmpty() && viewPush.value(QStringLiteral("data")).toObject() == after;
        },
        10000);
    EXPECT_EQ(viewPush.value(QStringLiteral("data")).toObject(), after) << "no push of the scrolled view";

    // Two files of the clip; the lower one goes to the top of the layer order from the tablet
    for (double x : {0.3, 0.6})
        tablet.request(QStringLiteral("ZorvaneMsg_DropFile"),
                       QJsonObject{{QStringLiteral("x-ratio"), x}, {QStringLiteral("y-ratio"), 0.4}, {QStringLiteral("id"), clip->guid()}});
    ASSERT_TRUE(zvtest::waitUntil([&] { return programs->totalFileCount() == 2; }, 10000));
    ZProgramFileItemBase *a = programs->fileItemAt(0);
    ZProgramFileItemBase *b = programs->fileItemAt(1);
    ASSERT_TRUE(a && b && a->program() == b->program());
    ZProgramItem *program = a->program();
    ZProgramFileItemBase *lower = program->getFileIndexInProgram(a) < program->getFileIndexInProgram(b) ? a : b;
    ZProgramFileItemBase *upper = lower == a ? b : a;
    const QJsonObject layered = tablet.request(QStringLiteral("ZorvaneMsg_LayerAdjust"),
                                               QJsonObject{{QStringLiteral("id"), lower->guid()}, {QStringLiteral("layerAdjust"), 1}});
    EXPECT_EQ(layered.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_EQ(programs->curSelectFile(), lower);
    EXPECT_TRUE(zvtest::waitUntil([&] { return program->getFileIndexInProgram(lower) > program->getFileIndexInProgram(upper); }, 10000))
        << "the file did not go to the top";
    // A step that names no layer command leaves the order
    tablet.request(QStringLiteral("ZorvaneMsg_LayerAdjust"), QJsonObject{{QStringLiteral("id"), lower->guid()}, {QStringLiteral("layerAdjust"), 9}});
    settle(tablet);
    EXPECT_GT(program->getFileIndexInProgram(lower), program->getFileIndexInProgram(upper));

    // The monitors as the monitor manager has them
    const QJsonObject monitors = tablet.request(QStringLiteral("ZorvaneMsg_Monitors"));
    const QList<ZMonitorItem *> list = MonitorManagerGetter()->monitorList();
    ASSERT_FALSE(list.isEmpty()) << "the project has no monitor";
    const QJsonArray listed = monitors.value(QStringLiteral("data")).toArray();
    ASSERT_EQ(listed.size(), list.size()) << QJsonDocument(monitors).toJson().toStdString();
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject entry = listed.at(i).toObject();
        const st_MonitorInfoStru info = list.at(i)->getInfo();
        EXPECT_EQ(entry.value(QStringLiteral("name")).toString(), info.name);
        EXPECT_TRUE(entry.value(QStringLiteral("type")).toBool());
        EXPECT_EQ(entry.value(QStringLiteral("isclose")).toBool(!info.bClosed), info.bClosed);
        EXPECT_EQ(entry.value(QStringLiteral("position")).toString().split(QLatin1Char(',')).size(), 8);
    }

    // The central-control page's two pictures, as PNG
    const QJsonObject pictures = tablet.request(QStringLiteral("ZorvaneMsg_GetCentreControlPublicConfiger")).value(QStringLiteral("data")).toObject();
    for (const char *key : {"name", "logo"}) {
        const QByteArray png = QByteArray::fromBase64(pictures.value(QLatin1String(key)).toString().toLatin1());
        EXPECT_TRUE(png.startsWith("\x89PNG")) << key;
    }

    // The black-out's state without parameters: no data; with the state it has, the switching flag
    const QJsonObject bare = tablet.request(QStringLiteral("ZorvaneMsg_UpdateBlackScreen"));
    EXPECT_EQ(bare.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_FALSE(bare.contains(QStringLiteral("data")));
    const QJsonObject same = tablet.request(QStringLiteral("ZorvaneMsg_UpdateBlackScreen"), QJsonObject{{QStringLiteral("blackscreen"), false}});
    EXPECT_TRUE(same.value(QStringLiteral("data")).toObject().contains(QStringLiteral("blackscreenSwitching")));
    EXPECT_FALSE(same.value(QStringLiteral("data")).toObject().value(QStringLiteral("blackscreen")).toBool(true));
}

TEST_F(Remote, ATabletTurnsThePagesOfOneDocumentOrOfTheProgramsDocuments)
{
    openProject();
    // A deck of five slides in the library: the pictures of a finished export in its office cache
    QFile file(folder.filePath(QStringLiteral("deck.pptx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("document");
    file.close();
    ZConfiger::instance()->setConfigValue(QStringLiteral("PPTImageMode"), true);
    const QDir cache(ZMD5CacheManager::instance()->officeCachePath(file.fileName()));
    QDir().mkpath(cache.path());
    for (int page = 1; page <= 5; ++page) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(page * 40 % 360, 255, 255));
        ASSERT_TRUE(picture.save(cache.filePath(QStringLiteral("%1.JPG").arg(page))));
    }
    QFile done(cache.filePath(QStringLiteral("done.txt")));
    ASSERT_TRUE(done.open(QIODevice::WriteOnly));
    done.write("0X0");
    done.close();
    const QString deckGuid = ZSafeObjectRegistry::createGuid();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(ZMediaManager::instance()->topGroup(1)->guid(), file.fileName(), deckGuid)));
    auto *deck = qobject_cast<ZOfficeMedia *>(ZMediaManager::instance()->findItem(deckGuid));
    ASSERT_NE(deck, nullptr);
    ASSERT_TRUE(zvtest::waitUntil([&] { return deck->initState() != 2; }, 10000));
    deck->setPageCount(5);
    ZMediaItemBase *clip = addClip(QStringLiteral("beside.mp4"));
    ASSERT_NE(clip, nullptr);
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    ZProgramManager *programs = ZProgramManager::instance();
    for (const QString &id : {deckGuid, clip->guid()})
        tablet.request(QStringLiteral("ZorvaneMsg_DropFile"),
                       QJsonObject{{QStringLiteral("x-ratio"), id == deckGuid ? 0.2 : 0.7}, {QStringLiteral("y-ratio"), 0.4}, {QStringLiteral("id"), id}});
    ASSERT_TRUE(zvtest::waitUntil([&] { return programs->totalFileCount() == 2; }, 10000));
    QString deckFile;
    QString clipFile;
    for (int i = 0; i < 2; ++i)
        (programs->fileItemAt(i)->mediaItem() == deck ? deckFile : clipFile) = programs->fileItemAt(i)->guid();
    ASSERT_FALSE(deckFile.isEmpty());
    ASSERT_FALSE(clipFile.isEmpty());
    ASSERT_EQ(deck->currentPageIndex(), 0);

    struct Turn
    {
        QString request;
        QJsonObject params;
        int page;
    };
    const Turn turns[] = {
        // One document by its file's id
        {QStringLiteral("ZorvaneMsg_NextPage"), {{"isGlobalTurnPage", false}, {"id", deckFile}}, 1},
        // The documents of the current program
        {QStringLiteral("ZorvaneMsg_NextPage"), {}, 2},
        {QStringLiteral("ZorvaneMsg_NextPage"), {{"onlySetReal", true}}, 3},
        {QStringLiteral("ZorvaneMsg_PrevPage"), {{"isGlobalTurnPage", true}}, 2},
        // The documents of the real stage's programs
        {QStringLiteral("ZorvaneMsg_PrevPage"), {{"isGlobalTurnPage", true}, {"onlySetReal", true}}, 1},
        // A clip's file turns nothing
        {QStringLiteral("ZorvaneMsg_NextPage"), {{"isGlobalTurnPage", false}, {"id", clipFile}}, 1},
        {QStringLiteral("ZorvaneMsg_PrevPage"), {{"isGlobalTurnPage", false}, {"id", QStringLiteral("{none}")}}, 1},
    };
    for (const Turn &turn : turns) {
        const QJsonObject reply = tablet.request(turn.request, turn.params);
        EXPECT_EQ(reply.value(QStringLiteral("ZorvaneMsg")).toString(), turn.request);
        EXPECT_EQ(reply.value(QStringLiteral("code")).toInt(), 1);
        EXPECT_FALSE(reply.contains(QStringLiteral("data")));
        // Turned before the reply
        EXPECT_EQ(deck->currentPageIndex(), turn.page) << turn.request.toStdString() << " "
                                                       << QJsonDocument(turn.params).toJson(QJsonDocument::Compact).toStdString();
    }
}

TEST_F(Remote, APrizeDrawShownOnTheOutputIsStartedAndStoppedFromTheTablet)
{
    openProject();
    const QVariant made = ZCMD::executeCommand(
        ZCMD::ZCommandPtr(new CmdImpl::Media::AddLottery(ZSafeObjectRegistry::createGuid(), ZMediaManager::instance()->topGroup(1))));
    auto *draw = dynamic_cast<ZLotteryMediaItem *>(made.value<QObject *>());
    ASSERT_NE(draw, nullptr);
    LotteryData data;
    data.name = QStringLiteral("抽奖");
    data.personFolder = folder.path();
    data.setPersonFiles({QStringLiteral("甲.png"), QStringLiteral("乙.png"), QStringLiteral("丙.png")});
    data.awards = {LotteryAward{QStringLiteral("一等奖"), 2, 0}};
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::LotterySetting(draw, data)));
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    const auto state = [&] {
        return tablet.request(QStringLiteral("ZorvaneMsg_GetLotteryState")).value(QStringLiteral("data")).toObject()
            .value(QStringLiteral("state")).toInt();
    };
    EXPECT_EQ(state(), -1) << "a draw on no output";
    // Shown on the output: idle, with candidates and room in its award
    tablet.request(QStringLiteral("ZorvaneMsg_DropFile"),
                   QJsonObject{{QStringLiteral("x-ratio"), 0.4}, {QStringLiteral("y-ratio"), 0.4}, {QStringLiteral("id"), draw->guid()}});
    ASSERT_TRUE(zvtest::waitUntil([&] { return ZProgramManager::instance()->totalFileCount() == 1; }, 10000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return state() == 0; }, 15000)) << state();
    // Started: the toggle's own answer, then the drawing state, pushed as it changes
    tablet.clear();
    const QJsonObject started = tablet.request(QStringLiteral("ZorvaneMsg_UpdateLottery"));
    EXPECT_EQ(started.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_UpdateLotteryState"));
    EXPECT_EQ(started.value(QStringLiteral("data")).toObject().value(QStringLiteral("state")).toInt(), -2);
    const auto pushedState = [&](int wanted) {
        return zvtest::waitUntil(
            [&] {
                const QJsonObject next = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateLotteryState"), 50);
                return !next.contains(QStringLiteral("identificationID"))
                       && next.value(QStringLiteral("data")).toObject().value(QStringLiteral("state")).toInt(-9) == wanted;
            },
            20000);
    };
    EXPECT_TRUE(pushedState(2)) << "no push of the running draw";
    EXPECT_EQ(state(), 2);
    // Stopped: a winner, and idle again
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_UpdateLottery")).value(QStringLiteral("data")).toObject()
                  .value(QStringLiteral("state")).toInt(), -2);
    EXPECT_TRUE(pushedState(0)) << "no push of the ended draw";
    EXPECT_EQ(state(), 0);
}

// The Python interpreter that has the websockets client: Debian's first (a python3 of its own
// earlier on the PATH may lack the package); empty when none has it.
QString pythonWithWebsockets()
{
    QStringList candidates{QStringLiteral("/usr/bin/python3")};
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates << onPath;
    for (const QString &python : candidates) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import websockets")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return QString();
}

TEST_F(Remote, ABlackBoxTabletLogsInSeizesPausesAndHearsTheVolume)
{
    openProject();
    ZProgramItem *program = realStage()->programList().first();
    ZUserCallerImpl::instance()->stagePlay(true);
    ASSERT_TRUE(zvtest::waitUntil([&] { return program->isProgramPlaying(); }, 15000));
    ZConfiger::instance()->setConfigValue(QStringLiteral("Volume"), 70);
    const QString python = pythonWithWebsockets();
    ASSERT_FALSE(python.isEmpty()) << "no python3 with the websockets package (python3-websockets)";
    QProcess tablet;
    tablet.start(python, {QStringLiteral(ZV_TABLET_SCRIPT), QString::number(remotetest::serverPort()), QStringLiteral("pad"), QStringLiteral("secret")});
    ASSERT_TRUE(tablet.waitForStarted(10000));
    // The server answers on this thread: the events run while the tablet talks
    ASSERT_TRUE(zvtest::waitUntil([&] { return tablet.state() == QProcess::NotRunning; }, 120000))
        << "the tablet did not finish";
    const QString out = QString::fromUtf8(tablet.readAllStandardOutput());
    const QString err = QString::fromUtf8(tablet.readAllStandardError());
    ASSERT_EQ(tablet.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(out.trimmed(), QStringLiteral("ok"));
    // What it asked for happened in the show
    EXPECT_TRUE(zvtest::waitUntil([&] { return !program->isProgramPlaying(); }, 15000)) << "the tablet's pause did not reach the stage";
    EXPECT_EQ(ZConfiger::instance()->getConfigInt(QStringLiteral("Volume")), 30);
    EXPECT_TRUE(zvtest::waitUntil([&] { return manager->currentClient() == nullptr; }, 10000)) << "the tablet left, its session stays";
}

} // namespace remotetest

namespace remotetest {

// The tablet's drop point: fractions of the 16:9 area that covers the view from its corner.
TEST(RemoteDropPoint, FractionsOfTheCoveringSixteenByNineArea)
{
    struct Case
    {
        double xRatio, yRatio, width, height, x0, y0;
        double x, y;
    };
    const Case cases[] = {
        {0.5, 0.5, 1280, 1024, 0, 0, 910.2222, 512},   // taller than 16:9: the height rules
        {0.5, 0.5, 1920, 1080, 0, 0, 960, 540},        // exactly 16:9
        {1.0, 1.0, 1920, 2000, 0, 0, 3555.5556, 2000}, // far taller
        {0.25, 0.5, 3200, 900, 100, 200, 800 + 100, 900 + 200}, // wider: the width rules
        {0.5, 0.5, 0, 1080, 7, 9, 7, 9},               // no area
    };
    for (const Case &c : cases) {
        const QPointF point = zremote::dropPoint(c.xRatio, c.yRatio, c.width, c.height, c.x0, c.y0);
        EXPECT_NEAR(point.x(), c.x, 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(point.y(), c.y, 0.01) << c.width << "x" << c.height;
    }
}

} // namespace remotetest
