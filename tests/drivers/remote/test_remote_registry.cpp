// The request registry on the real server: a request registered there alone is reached by a tablet
// on a real WebSocket connection to 127.0.0.1, behind the same login check as the product's own;
// unknown names and refused senders get no reply, as before.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QJsonDocument>
#include <QWebSocket>
#include <iterator>
#include <memory>

#include "remoteclient.h"
#include "remotesettings.h"
#include "platform/zconfig/zconfiger.h"
#include "apps/launcher/zlauncherstartup.h"
#include "drivers/remote/zremotejson.h"
#include "drivers/remote/zremoterequestregistry.h"
#include "drivers/remote/zwebsocketresponehandler.h"
#include "model/project/document/zprojectmanager.h"
#include "zvtestenv.h"
#include "drivers/remote/zwebsocketmanager.h"

using namespace remotetest;

namespace {

const QString kProbe = QStringLiteral("ZorvaneMsg_RegistryProbe");
const QString kOpenProbe = QStringLiteral("ZorvaneMsg_RegistryOpenProbe");

// What a made-up handler saw of its last call.
struct Seen
{
    int calls = 0;
    QJsonObject request;
    QString identification;
    QWebSocket *socket = nullptr;
};

class RemoteRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZConfiger *config = ZConfiger::instance();
        setServerSettings();
        QByteArray users;
        QDataStream stream(&users, QIODevice::WriteOnly);
        stream << quint32(1) << QStringLiteral("pad") << ZConfiger::passwordHash(QStringLiteral("secret")) << qint32(3);
        config->setConfigValue(QStringLiteral("CloudControlUserData"), users);
        config->setConfigValue(QStringLiteral("RemoteControlPort"), int(remotetest::serverPort()));
        startup = std::make_unique<ZLauncherStartup>(ZLauncherStartup::linkedEntries());
        ASSERT_TRUE(startup->start());
        manager = ZWebSocketManager::instance();
        ASSERT_TRUE(zvtest::waitUntil([this] { return manager->isListening(); }, 5000));
        manager->logins().setBackOff(0, 0);
    }
    void TearDown() override
    {
        ZRemoteRequestRegistry::instance().remove(kProbe);
        ZRemoteRequestRegistry::instance().remove(kOpenProbe);
        ZProjectManager *projects = ZProjectManager::instance();
        projects->closeWithoutAsking();
        projects->setProjectState(ZProjectManager::NoProject);
        startup.reset();
    }
    // A handler that echoes the request's "word" under the request's name and notes the call.
    static ZRemoteRequestRegistry::Handler echo(const QString &name, Seen *seen)
    {
        return [name, seen](const ZRemoteCall &call) {
            ++seen->calls;
            seen->request = call.request;
            seen->identification = call.identificationID;
            seen->socket = call.socket;
            QJsonObject reply = zremote::envelope(name, 1, call.identificationID);
            reply.insert(QStringLiteral("data"),
                         QJsonObject{{QStringLiteral("echo"),
                                      call.request.value(QStringLiteral("params")).toObject().value(QStringLiteral("word"))}});
            return zremote::toText(reply);
        };
    }
    // Proves the server answered everything sent before: the heartbeat's reply comes after theirs.
    static void settle(RemoteClient &client)
    {
        const QJsonObject beat = client.request(QStringLiteral("ZorvaneMsg_HeartBeat"),
                                                QJsonObject{{QStringLiteral("deviceid"), QStringLiteral("sync")}});
        ASSERT_EQ(beat.value(QStringLiteral("data")).toObject().value(QStringLiteral("deviceid")).toString(),
                  QStringLiteral("sync"));
    }

    std::unique_ptr<ZLauncherStartup> startup;
    ZWebSocketManager *manager = nullptr;
};

} // namespace

TEST_F(RemoteRegistry, AMadeUpRequestIsReachedThroughTheRegistryBehindTheLoginCheck)
{
    ZRemoteRequestRegistry &registry = ZRemoteRequestRegistry::instance();
    Seen probe;
    Seen open;
    ASSERT_TRUE(registry.add(kProbe, ZRemoteRequestRegistry::CurrentClient, echo(kProbe, &probe)));
    ASSERT_TRUE(registry.add(kOpenProbe, ZRemoteRequestRegistry::AnyConnection, echo(kOpenProbe, &open)));
    // A taken name is refused and the first handler stays: the product's heartbeat still answers
    Seen stolen;
    EXPECT_FALSE(registry.add(QStringLiteral("ZorvaneMsg_HeartBeat"), ZRemoteRequestRegistry::AnyConnection,
                              echo(QStringLiteral("ZorvaneMsg_HeartBeat"), &stolen)));
    EXPECT_FALSE(registry.add(kProbe, ZRemoteRequestRegistry::AnyConnection, echo(kProbe, &stolen)));
    EXPECT_FALSE(registry.add(QString(), ZRemoteRequestRegistry::AnyConnection, echo(kProbe, &stolen)));
    EXPECT_FALSE(registry.add(QStringLiteral("ZorvaneMsg_Empty"), ZRemoteRequestRegistry::AnyConnection, nullptr));

    // Without a current client a call without a connection is no current client's either
    ASSERT_EQ(manager->currentClient(), nullptr);
    ZWebSocketResponeHandler session;
    const QString probeText = QStringLiteral("{\"ZorvaneMsg\":\"%1\",\"identificationID\":\"n\"}").arg(kProbe);
    EXPECT_TRUE(registry.answer(session, probeText, nullptr).isEmpty());
    EXPECT_EQ(probe.calls, 0);

    // Not logged in: the current client's request is refused without a reply, the open one answered
    RemoteClient tablet;
    ASSERT_TRUE(tablet.open());
    tablet.send(kProbe, QJsonObject{{QStringLiteral("word"), QStringLiteral("early")}}, QStringLiteral("p-0"));
    settle(tablet);
    EXPECT_EQ(probe.calls, 0);
    EXPECT_TRUE(tablet.texts().isEmpty()) << tablet.texts().join(' ').toStdString();
    const QJsonObject openReply = tablet.request(kOpenProbe, QJsonObject{{QStringLiteral("word"), QStringLiteral("hello")}});
    EXPECT_EQ(openReply.value(QStringLiteral("ZorvaneMsg")).toString(), kOpenProbe);
    EXPECT_EQ(openReply.value(QStringLiteral("data")).toObject().value(QStringLiteral("echo")).toString(), QStringLiteral("hello"));
    EXPECT_EQ(open.calls, 1);
    EXPECT_EQ(stolen.calls, 0);

    // Logged in: the made-up request gets its handler's reply with the request's id, the whole
    // request and the sender's connection
    const QJsonObject welcome = tablet.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tab-R"));
    ASSERT_EQ(welcome.value(QStringLiteral("code")).toInt(), 1) << tablet.texts().join(' ').toStdString();
    ASSERT_NE(manager->currentClient(), nullptr);
    tablet.clear();
    tablet.send(kProbe, QJsonObject{{QStringLiteral("word"), QStringLiteral("late")}}, QStringLiteral("p-1"));
    const QJsonObject reply = tablet.waitFor(kProbe, 10000, QStringLiteral("p-1"));
    ASSERT_FALSE(reply.isEmpty()) << tablet.texts().join(' ').toStdString();
    EXPECT_EQ(reply.value(QStringLiteral("code")).toInt(), 1);
    EXPECT_EQ(reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("echo")).toString(), QStringLiteral("late"));
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.identification, QStringLiteral("p-1"));
    EXPECT_EQ(probe.request.value(QStringLiteral("ZorvaneMsg")).toString(), kProbe);
    EXPECT_EQ(probe.socket, manager->currentClient());
    EXPECT_EQ(stolen.calls, 0);

    // Another connection is not the current client: refused like every current-client request
    RemoteClient other;
    ASSERT_TRUE(other.open());
    other.send(kProbe, QJsonObject{{QStringLiteral("word"), QStringLiteral("other")}}, QStringLiteral("p-2"));
    settle(other);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(other.texts().isEmpty()) << other.texts().join(' ').toStdString();

    // Taken out again, the request is unknown: no reply
    EXPECT_TRUE(registry.remove(kProbe));
    EXPECT_FALSE(registry.remove(kProbe));
    tablet.clear();
    tablet.send(kProbe, QJsonObject{{QStringLiteral("word"), QStringLiteral("gone")}}, QStringLiteral("p-3"));
    settle(tablet);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(tablet.texts().isEmpty()) << tablet.texts().join(' ').toStdString();
}

TEST_F(RemoteRegistry, UnknownRequestsAndTextThatIsNoRequestGetNoReply)
{
    RemoteClient tablet;
    ASSERT_TRUE(tablet.open());
    ASSERT_EQ(tablet.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tab-U")).value(QStringLiteral("code")).toInt(), 1);
    ASSERT_NE(manager->currentClient(), nullptr);
    tablet.clear();
    // Names nobody registered (one differs from a real one only in case), an object without a
    // name, a name that is no text, an array, plain text
    tablet.send(QStringLiteral("ZorvaneMsg_NoSuchRequest"), QJsonObject{{QStringLiteral("x"), 1}}, QStringLiteral("u-1"));
    tablet.send(QStringLiteral("zorvanemsg_heartbeat"), QJsonObject{{QStringLiteral("deviceid"), QStringLiteral("d")}},
                QStringLiteral("u-2"));
    tablet.send(QString(), QJsonObject(), QStringLiteral("u-3"));
    tablet.sendRaw(QJsonObject{{QStringLiteral("identificationID"), QStringLiteral("u-4")}});
    tablet.sendRaw(QJsonObject{{QStringLiteral("ZorvaneMsg"), 7}, {QStringLiteral("identificationID"), QStringLiteral("u-5")}});
    tablet.socket().sendTextMessage(QStringLiteral("[\"ZorvaneMsg_HeartBeat\"]"));
    tablet.socket().sendTextMessage(QStringLiteral("ZorvaneMsg_HeartBeat"));
    settle(tablet);
    EXPECT_TRUE(tablet.texts().isEmpty()) << tablet.texts().join(' ').toStdString();
    // The session goes on
    EXPECT_TRUE(tablet.isConnected());
    EXPECT_EQ(manager->currentClient() != nullptr, true);
}

TEST_F(RemoteRegistry, EveryProductRequestIsRegisteredAndOnlyTheOpenOnesAnswerAStranger)
{
    // The requests of the wire and whether a connection that has not logged in may send them
    struct Row
    {
        const char *name;
        bool open;
    };
    const Row rows[] = {
        {"ZorvaneMsg_Authentication", true}, {"ZorvaneMsg_HeartBeat", true},
        {"ZorvaneMsg_LoginMode", false}, {"ZorvaneMsg_GetUserMode", false},
        {"ZorvaneMsg_UpdateUserMode", false}, {"ZorvaneMsg_ProjectInfo", false},
        {"ZorvaneMsg_UpdateStateChanged", false}, {"ZorvaneMsg_WriteLog", false},
        {"ZorvaneMsg_Play", false}, {"ZorvaneMsg_Pause", false}, {"ZorvaneMsg_Stop", false},
        {"ZorvaneMsg_NextPage", false}, {"ZorvaneMsg_PrevPage", false}, {"ZorvaneMsg_Volume", false},
        {"ZorvaneMsg_Mute", false}, {"ZorvaneMsg_BlackScreen", false}, {"ZorvaneMsg_GetBlackScreen", false},
        {"ZorvaneMsg_UpdateBlackScreen", false}, {"ZorvaneMsg_ProgFileSeek", false},
        {"ZorvaneMsg_GetProgFilePlayState", false}, {"ZorvaneMsg_SetProgFilePlayState", false},
        {"ZorvaneMsg_GetProgFileMute", false}, {"ZorvaneMsg_SetProgFileMute", false},
        {"ZorvaneMsg_GetCurSelectFile", false}, {"ZorvaneMsg_SetCurSelectFile", false},
        {"ZorvaneMsg_CopyOutPutToEdit", false}, {"ZorvaneMsg_OutPutToEchoWindow", false},
        {"ZorvaneMsg_GetMediaLibs", false}, {"ZorvaneMsg_GetThumbnail", false}, {"ZorvaneMsg_DropFile", false},
        {"ZorvaneMsg_DeleteProgFile", false}, {"ZorvaneMsg_FilePositionChanged", false},
        {"ZorvaneMsg_ClearFileOnCanvas", false}, {"ZorvaneMsg_UpdateProgFileList", false},
        {"ZorvaneMsg_LayerAdjust", false}, {"ZorvaneMsg_SetBrowserUrl", false},
        {"ZorvaneMsg_GetLotteryState", false}, {"ZorvaneMsg_UpdateLottery", false},
        {"ZorvaneMsg_AddPreplan", false}, {"ZorvaneMsg_UpdatePrePlan", false}, {"ZorvaneMsg_PlayPrePlan", false},
        {"ZorvaneMsg_IndexInvokePrePlan", false}, {"ZorvaneMsg_GetPrePlanUsingMark", false},
        {"ZorvaneMsg_CanvasScaleChanged", false}, {"ZorvaneMsg_CanvasViewArea", false},
        {"ZorvaneMsg_GetViewCanvasInfo", false}, {"ZorvaneMsg_Monitors", false},
        {"ZorvaneMsg_UpdateScreenList", false}, {"ZorvaneMsg_GetMaxTexture", false},
        {"ZorvaneMsg_GetPretidingMode", false}, {"ZorvaneMsg_PretidingModeChanged", false},
        {"ZorvaneMsg_ExcuteCentreControlCommand", false}, {"ZorvaneMsg_GetCentreControlPublicConfiger", false},
        {"ZorvaneMsg_GetModuleList", false}, {"CloudPlatformMsg_Login", true}, {"CloudPlatformMsg_GetAllFiles", true},
        {"CloudPlatformMsg_DropFile", true}, {"CloudPlatformMsg_DelFileOnPos", true},
    };
    ZRemoteRequestRegistry &registry = ZRemoteRequestRegistry::instance();
    QStringList expected;
    for (const Row &row : rows)
        expected << QString::fromLatin1(row.name);
    QStringList names = registry.names();
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);

    // Every current-client request from strangers: none answered. Two connections, each below
    // the count of messages a connection may send before its login
    const int half = int(std::size(rows)) / 2;
    for (int part = 0; part < 2; ++part) {
        RemoteClient stranger;
        ASSERT_TRUE(stranger.open());
        const int end = part ? int(std::size(rows)) : half;
        for (int i = part ? half : 0; i < end; ++i) {
            if (!rows[i].open)
                stranger.send(QString::fromLatin1(rows[i].name), QJsonObject{{QStringLiteral("volume"), 40}},
                              QStringLiteral("s-%1").arg(i));
        }
        settle(stranger);
        EXPECT_TRUE(stranger.texts().isEmpty()) << stranger.texts().join(' ').toStdString();
    }
    EXPECT_NE(ZConfiger::instance()->getConfigInt(QStringLiteral("Volume")), 40);
    // The open ones answer a stranger as before: the heartbeat above, and a login
    RemoteClient stranger;
    ASSERT_TRUE(stranger.open());
    const QJsonObject refused = stranger.login(QStringLiteral("nobody"), QStringLiteral("x"), QStringLiteral("s"));
    EXPECT_EQ(refused.value(QStringLiteral("ZorvaneMsg")).toString(), QStringLiteral("ZorvaneMsg_Authentication"));
    EXPECT_EQ(refused.value(QStringLiteral("data")).toObject().value(QStringLiteral("error")).toInt(), 3);
}

TEST_F(RemoteRegistry, TheExportedHandlersOperationsAnswerAsTheRegisteredRequests)
{
    RemoteClient tablet;
    ASSERT_TRUE(tablet.open());
    ASSERT_EQ(tablet.login(QStringLiteral("pad"), QStringLiteral("secret"), QStringLiteral("tab-E")).value(QStringLiteral("code")).toInt(), 1);
    ASSERT_NE(manager->currentClient(), nullptr);
    using Operation = QString (ZWebSocketResponeHandler::*)(const QJsonObject &);
    struct Row
    {
        const char *name;
        Operation operation;
        QJsonObject params;
    };
    const Row rows[] = {
        {"ZorvaneMsg_HeartBeat", &ZWebSocketResponeHandler::onResponeHeartBeat, {{QStringLiteral("deviceid"), QStringLiteral("e")}}},
        {"ZorvaneMsg_GetUserMode", &ZWebSocketResponeHandler::onResponeGetUserMode, {}},
        {"ZorvaneMsg_ProjectInfo", &ZWebSocketResponeHandler::onResponeProjectInfo, {}},
        {"ZorvaneMsg_GetBlackScreen", &ZWebSocketResponeHandler::onResponeGetBlackScreen, {}},
        {"ZorvaneMsg_GetProgFileMute", &ZWebSocketResponeHandler::onResponeGetProgFileMute, {{QStringLiteral("id"), QStringLiteral("none")}}},
        {"ZorvaneMsg_GetCurSelectFile", &ZWebSocketResponeHandler::onResponeGetCurSelectFile, {}},
        {"ZorvaneMsg_GetLotteryState", &ZWebSocketResponeHandler::onResponeGetLotteryState, {}},
        {"ZorvaneMsg_GetPrePlanUsingMark", &ZWebSocketResponeHandler::onResponeGetPrePlanUsingMark, {}},
        {"ZorvaneMsg_GetViewCanvasInfo", &ZWebSocketResponeHandler::onResponeGetViewCanvasInfo, {}},
        {"ZorvaneMsg_GetMaxTexture", &ZWebSocketResponeHandler::onResponeGetMaxTexture, {}},
        {"ZorvaneMsg_GetPretidingMode", &ZWebSocketResponeHandler::onResponeGetPretidingMode, {}},
        {"ZorvaneMsg_GetModuleList", &ZWebSocketResponeHandler::onResponeGetModuleList, {}},
    };
    ZWebSocketResponeHandler handler;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString id = QStringLiteral("e-%1").arg(QLatin1String(row.name));
        tablet.clear();
        tablet.send(QString::fromLatin1(row.name), row.params, id);
        ASSERT_TRUE(zvtest::waitUntil([&] { return !tablet.texts().isEmpty(); }, 10000));
        QJsonObject request{{QStringLiteral("ZorvaneMsg"), QString::fromLatin1(row.name)}, {QStringLiteral("identificationID"), id}};
        if (!row.params.isEmpty())
            request.insert(QStringLiteral("params"), row.params);
        handler.setIdentificationID(id);
        EXPECT_EQ(tablet.texts().first().toStdString(), (handler.*row.operation)(request).toStdString());
    }
}
