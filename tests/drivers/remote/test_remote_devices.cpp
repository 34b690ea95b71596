// Remote control reaching devices and the engine: a tablet hears the splicer's confirmed mode, its
// central-control commands go out over their transport, and its preview stream listens on the
// address it reached and ends with its session.

#include "remotefixture.h"

namespace remotetest {

// A splicer on a pseudo-terminal: the mode chosen on the linkage page goes to it, and once it
// confirms, the tablet hears the new mode, which it also reads back
TEST_F(Remote, ASplicerModeSetOnTheLinkagePageIsPushedToTheTablet)
{
    ZFileIniManager::setValue(QStringLiteral("usermode"), 0);
    ZComDevManager *devices = ZComDevManager::instance();
    PtyPair splicerPort;
    ASSERT_TRUE(splicerPort.isValid());
    ZUSBDeviceManger::instance()->portRemoved(splicerPort.slavePath());
    ZUSBDeviceManger::instance()->portArrived(splicerPort.slavePath());
    ZSerialControlDev *device = devices->serialDevice(splicerPort.slavePath());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(splicerPort.write(ZSpliceProtocol::statusFrame())) << "answers as a splicer";
    ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ZSpliceProtocol *>(device->protocol()) != nullptr; }, 8000));
    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    // The mode asked for when the port became a splicer may be confirmed first
    const QByteArray first = ZSpliceProtocol::modeFrame(1);
    ASSERT_TRUE(splicerPort.write(first));
    tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateUserMode"), 5000);
    tablet.clear();

    ZLinkageDeviceWidget page;
    page.modeBox()->setCurrentIndex(6);
    page.setButton()->click();
    const QByteArray frame = ZSpliceProtocol::modeFrame(7);
    QByteArray heard;
    ASSERT_TRUE(zvtest::waitUntil([&] {
        heard += splicerPort.readAvailable();
        return heard.contains(frame);
    }, 8000)) << heard.toHex(' ').constData();
    EXPECT_EQ(tablet.count(QStringLiteral("ZorvaneMsg_UpdateUserMode")), 0) << "pushed before the splicer confirmed";
    ASSERT_TRUE(splicerPort.write(frame));
    const QJsonObject pushed = tablet.waitFor(QStringLiteral("ZorvaneMsg_UpdateUserMode"), 8000);
    ASSERT_FALSE(pushed.isEmpty()) << "no user-mode push: " << tablet.texts().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(pushed.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_EQ(pushed.value(QStringLiteral("data")).toObject().value(QStringLiteral("userMode")).toInt(), 7);
    EXPECT_EQ(tablet.request(QStringLiteral("ZorvaneMsg_GetUserMode")).value(QStringLiteral("data")).toObject()
                  .value(QStringLiteral("userMode")).toInt(), 7);
    devices->closeAll();
    ZFileIniManager::setValue(QStringLiteral("usermode"), 0);
}

TEST_F(Remote, ACentralControlCommandGoesOutOverItsTransportAndTheReplySaysHowItWent)
{
    QUdpSocket device;
    ASSERT_TRUE(device.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const int port = device.localPort();
    QTcpServer tcpDevice;
    ASSERT_TRUE(tcpDevice.listen(QHostAddress(QHostAddress::LocalHost), 0));
    const int tcpPort = tcpDevice.serverPort();
    int closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress(QHostAddress::LocalHost), 0));
        closedPort = probe.serverPort();
    }
    // The operator's module: a UDP command of two hexadecimal bytes, a TCP text command, and a TCP
    // command to a port where nothing listens
    const auto configured = [](const char *guid, int connection, int toPort, int sendType, const char *text) {
        return QJsonObject{{"name", "开"},           {"guid", guid},        {"connectionType", connection},
                           {"address", "127.0.0.1"}, {"port", toPort},      {"commandSendType", sendType},
                           {"commandText", text},    {"delayTime", 0}};
    };
    const QJsonArray commands{configured("{C-1}", 1, port, 0, "A1 B2"), configured("{C-2}", 2, tcpPort, 1, "POWER ON\r"),
                              configured("{C-3}", 2, closedPort, 1, "POWER ON\r")};
    const QJsonObject package{{"packageName", "场景"}, {"guid", "{P}"}, {"commands", commands}};
    const QJsonObject group{{"groupName", "大厅"}, {"guid", "{G}"}, {"commandGroups", QJsonArray()},
                            {"commandPackages", QJsonArray{package}}};
    const QJsonObject module{{"moduleType", 0}, {"moduleName", "灯光"}, {"guid", "{M}"}, {"commandGroups", QJsonArray{group}}};
    ZCentralControlManager::instance()->fromJson(QJsonObject{{"ModuleList", QJsonArray{module}}});

    RemoteClient tablet;
    loggedIn(tablet, QStringLiteral("tab-A"));
    const auto send = [&](int connection, int toPort, int sendType, const QString &text) {
        QJsonObject params{{"connectionType", connection}, {"commandSendType", sendType}, {"address", "127.0.0.1"},
                           {"port", toPort}, {"commandText", text}, {"com", ""}, {"baudRate", 0}};
        return tablet.request(QStringLiteral("ZorvaneMsg_ExcuteCentreControlCommand"), params);
    };
    const auto result = [](const QJsonObject &reply) {
        return QStringLiteral("%1 %2").arg(reply.value(QStringLiteral("code")).toInt())
            .arg(reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("result")).toString());
    };
    // UDP: the device gets the bytes as one datagram
    EXPECT_EQ(result(send(1, port, 0, QStringLiteral("A1 B2"))), QStringLiteral("1 sent"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return device.hasPendingDatagrams(); }, 5000)) << "the configured command was not sent";
    QByteArray bytes(int(device.pendingDatagramSize()), 0);
    device.readDatagram(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, QByteArray::fromHex("A1B2"));

    // TCP: a connection of its own carries the bytes and is closed; no datagram goes out
    EXPECT_EQ(result(send(2, tcpPort, 1, QStringLiteral("POWER ON\r"))), QStringLiteral("1 sent"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return tcpDevice.hasPendingConnections(); }, 5000)) << "no TCP connection came";
    std::unique_ptr<QTcpSocket> peer(tcpDevice.nextPendingConnection());
    QByteArray heard;
    EXPECT_TRUE(zvtest::waitUntil([&] {
        heard += peer->readAll();
        return peer->state() == QAbstractSocket::UnconnectedState && peer->bytesAvailable() == 0;
    }, 5000)) << "the sender kept the connection open";
    EXPECT_EQ(heard, QByteArray("POWER ON\r"));

    // Refused: other bytes, the same bytes elsewhere or over another transport, an empty request
    QUdpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress(QHostAddress::LocalHost), 0));
    EXPECT_EQ(result(send(1, port, 0, QStringLiteral("FF 00"))), QStringLiteral("0 refused"));
    EXPECT_EQ(result(send(1, other.localPort(), 0, QStringLiteral("A1 B2"))), QStringLiteral("0 refused"));
    EXPECT_EQ(result(send(1, tcpPort, 1, QStringLiteral("POWER ON\r"))), QStringLiteral("0 refused"));
    EXPECT_EQ(result(tablet.request(QStringLiteral("ZorvaneMsg_ExcuteCentreControlCommand"), QJsonObject())),
              QStringLiteral("0 refused"));
    // Failed: a configured TCP command whose device does not listen
    EXPECT_EQ(result(send(2, closedPort, 1, QStringLiteral("POWER ON\r"))), QStringLiteral("0 failed"));
    // (a sent command leaves before its reply, and loopback delivers at once)
    EXPECT_FALSE(device.hasPendingDatagrams()) << "an unconfigured command reached the device";
    EXPECT_FALSE(other.hasPendingDatagrams()) << "a configured command went to another port";
    EXPECT_FALSE(tcpDevice.hasPendingConnections()) << "a refused command opened a connection";
    ZCentralControlManager::instance()->fromJson(QJsonObject());
}

// The process's listening TCP sockets: its socket descriptors whose inode /proc/net lists in
// state LISTEN (0A).
int listeningSockets()
{
    QSet<QString> inodes;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.contains(QStringLiteral("socket:[")))
            inodes.insert(target.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0));
    }
    int count = 0;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file{QString::fromLatin1(table)};
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].simplified().split(' ');
            if (fields.size() > 9 && fields[3] == "0A" && inodes.contains(QString::fromLatin1(fields[9])))
                ++count;
        }
    }
    return count;
}

// A tablet on 127.0.0.9 reaches the server on 127.0.0.1: its preview stream listens on 127.0.0.1,
// the address the tablet reached, and the tablet reads the stream from there
TEST_F(Remote, ATabletOnAnotherAddressReadsThePreviewFromTheAddressItReached)
{
    openProject();
    ZProgramItem *program = realStage()->programList().first();
    ZUserCallerImpl::instance()->stagePlay(true);
    ASSERT_TRUE(zvtest::waitUntil([&] { return program->isProgramPlaying(); }, 15000));
    const QString python = pythonWithWebsockets();
    ASSERT_FALSE(python.isEmpty()) << "no python3 with the websockets package (python3-websockets)";
    QProcess tablet;
    tablet.start(python, {QStringLiteral(ZV_PREVIEW_TABLET_SCRIPT), QString::number(remotetest::serverPort()),
                          QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("127.0.0.9")});
    ASSERT_TRUE(tablet.waitForStarted(10000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return tablet.state() == QProcess::NotRunning; }, 120000))
        << "the tablet did not finish";
    const QString out = QString::fromUtf8(tablet.readAllStandardOutput()).trimmed();
    const QString err = QString::fromUtf8(tablet.readAllStandardError());
    ASSERT_EQ(tablet.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(out.startsWith(QStringLiteral("ok tcp://127.0.0.1:"))) << out.toStdString();
    // The tablet left: its stream went with it
    EXPECT_TRUE(zvtest::waitUntil([&] { return manager->currentClient() == nullptr; }, 10000));
    EXPECT_TRUE(manager->previewUrl().isEmpty());
}

// Whether a TCP connection to the stream's endpoint is taken (within the time).
bool streamAnswers(const QString &url, int timeoutMs)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), quint16(QUrl(url).port()));
    const bool connected = probe.waitForConnected(timeoutMs);
    probe.abort();
    return connected;
}

// Each login opens a preview stream (a listening port of its own); each leaving, by the tablet or
// by the operator, removes it again, so fifty sessions leave no stream behind: none of their
// endpoints takes a connection any more and the process listens on no more ports than before
TEST_F(Remote, FiftyLoginsAndLogoutsLeaveNoPreviewStreamBehind)
{
    const auto session = [&](int round, bool *answered) {
        RemoteClient tablet;
        if (!tablet.open())
            return QString();
        const QJsonObject welcome = tablet.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tab-%1").arg(round));
        const QString url = welcome.value(QStringLiteral("data")).toObject().value(QStringLiteral("playUrl")).toString();
        // The stream is there while the session lasts
        if (answered)
            *answered = !url.isEmpty() && streamAnswers(url, 5000);
        if (round % 2)
            window->findChild<ZIPadConnectWidget *>(QStringLiteral("padControlWidget"))->disconnectButton()->click();
        else
            tablet.socket().close();
        zvtest::waitUntil([&] { return manager->currentClient() == nullptr; }, 10000);
        return url;
    };
    // One session of each ending first: what the engine and Qt make once (the encoder, pools)
    // is not counted
    for (int round = 0; round < 6; ++round)
        ASSERT_TRUE(session(round, nullptr).startsWith(QStringLiteral("tcp://127.0.0.1:")));
    const int sockets = listeningSockets();
    ASSERT_GT(sockets, 0) << "the WebSocket server listens";
    QStringList urls;
    for (int round = 6; round < 56; ++round) {
        bool answered = false;
        const QString url = session(round, &answered);
        ASSERT_FALSE(url.isEmpty()) << round;
        EXPECT_TRUE(answered) << round << ": the session's stream takes a connection";
        ASSERT_EQ(manager->currentClient(), nullptr) << round;
        urls << url;
    }
    EXPECT_TRUE(manager->previewUrl().isEmpty());
    EXPECT_TRUE(zvtest::waitUntil([&] { return listeningSockets() <= sockets; }, 10000))
        << listeningSockets() << " listening sockets, " << sockets << " before";
    // No endpoint handed out takes a connection: every stream has gone (two sessions may have
    // been handed one port, once the earlier stream let it go)
    urls.removeDuplicates();
    for (const QString &url : qAsConst(urls))
        EXPECT_FALSE(streamAnswers(url, 500)) << url.toStdString();
}

} // namespace remotetest
