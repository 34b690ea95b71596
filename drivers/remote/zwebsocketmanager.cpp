#include "drivers/remote/zwebsocketmanager.h"
#include "drivers/remote/zdriversremoteinit.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QWebSocket>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zmsgengine.h"
#include "drivers/remote/iremotecanvasview.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/project/preplan/zpreplanuse.h"
#include "base/core/iengineaccess.h"
#include "engine/core/ivideoplayercom.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "drivers/remote/zwebsocketclient.h"
#include "drivers/remote/zwebsocketserver.h"

namespace zwebsocketmanager {

const char kRealStage[] = "{149E763C-327B-4438-A932-65C8D4131485}";
const char kPreeditStage[] = "{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}";

// The messages the manager listens to, in the order it subscribes.
const int kSubscribed[] = {ZMsg::DropClient, ZMsg::ProjectCloseDone, ZMsg::ClientLoggedIn,
                           ZMsg::SettingsChanged, ZMsg::ProgramFileChanged, ZMsg::SetBrowserUrl,
                           ZMsg::HostSyncBegin, ZMsg::HostSyncEnd, ZMsg::SelectFile, ZMsg::VolumeChanged,
                           ZMsg::MuteChanged, ZMsg::ViewCanvasChanged, ZMsg::FileListChanged,
                           ZMsg::FileDeleted, ZMsg::FilesMoved, ZMsg::CanvasUpdated, ZMsg::WorkModeSwitched,
                           ZMsg::MediaLibsChanged, ZMsg::ThumbnailChanged, ZMsg::DrawStateChanged,
                           ZMsg::AwardChanged, ZMsg::UserModeChanged, ZMsg::PreplanAdded, ZMsg::ProjectClosed,
                           ZMsg::ProjectCreating, ZMsg::ProjectOpened, ZMsg::BlackSwitchBegin,
                           ZMsg::BlackSwitchEnd, ZMsg::ItemRenamed, ZMsg::ItemCreated, ZMsg::ItemRemoving,
                           ZMsg::MoveEnds, ZMsg::LibraryChanged, ZMsg::CentralModulesChanged,
                           ZMsg::CentralPicturesChanged, ZMsg::FilePlayStateChanged};

bool setting(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QLatin1String(key));
}

void log(int level, const QString &text)
{
    if (ZLogMsgManage *logs = ZLogMsgManage::instance()) {
        if (level == 2)
            logs->warning(1, text);
        else
            logs->info(1, text);
    }
}

} // namespace zwebsocketmanager

ZWebSocketManager::ZWebSocketManager()
{
    autoRelease = true;
    m_client = new ZWebSocketClient(this);
    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : zwebsocketmanager::kSubscribed)
        messages->subscribe(this, id);
    connect(&m_heartBeat, &QTimer::timeout, this, &ZWebSocketManager::onHeartBeatCheck);
    connect(&m_logins, &ZRemoteLogins::expired, this, [this](QWebSocket *socket) {
        if (socket == m_currentClient || !m_connections.contains(socket))
            return;
        zwebsocketmanager::log(1, QStringLiteral("Remote connection from %1 did not log in in time")
                                      .arg(ZRemoteLogins::addressOf(socket)));
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
        releaseSocket(socket);
    });
    // Nothing else would start the server after a restart with the setting on
    startServerFromSettings();
}

ZWebSocketManager::~ZWebSocketManager()
{
    closePreview();
    m_heartBeat.stop();
    // Sockets closing with the server must not reach the session code (the stages are gone)
    for (QWebSocket *socket : qAsConst(m_connections))
        socket->disconnect(this);
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    qDeleteAll(m_retiredServers);
    m_retiredServers.clear();
    delete m_client;
    m_client = nullptr;
    for (QWebSocket *socket : qAsConst(m_connections)) {
        if (socket != m_currentClient)
            socket->deleteLater();
    }
}

IRemoteCanvasView::~IRemoteCanvasView() = default;

void followPrePlanUse()
{
    using namespace zwebsocketmanager;
    // The pre-plans in use on the output and the pre-edit stage are pushed to the current client.
    setPrePlanUseObserver([](ZPrePlanMediaItem *preplan, bool onOutput, bool onPreedit) {
        ZWebSocketManager *remote = ZWebSocketManager::instance();
        if (!remote)
            return;
        if (onOutput)
            remote->setOutputingPrePlan(preplan);
        if (onPreedit)
            remote->setEditingPrePlan(preplan);
    });
}

void ZWebSocketManager::setProgramEditWidget(IRemoteCanvasView *area)
{
    m_programEdit = area;
    m_programEditObject = dynamic_cast<QObject *>(area);
}

IRemoteCanvasView *ZWebSocketManager::programEditWidget() const
{
    return m_programEditObject ? m_programEdit : nullptr;
}

void ZWebSocketManager::startServerFromSettings()
{
    ZConfiger *config = ZConfiger::instance();
    if (!config->getConfigBool(QStringLiteral("CouldControlEnable")))
        return;
    if (config->getConfigInt(QStringLiteral("ZorvaneDeviceRole")) != 2)
        return;
    if (m_server) {
        if (m_server->isListening())
            return;
        // An earlier listen failed (the port was taken): try again with a new server
        m_server->disconnect(this);
        m_retiredServers.append(m_server);
        m_server = nullptr;
    }
    // Read at each start: a second instance on one machine (or a test) sets a port of its own
    const int port = config->getConfigInt(QStringLiteral("RemoteControlPort"));
    m_port = port > 0 && port <= 0xFFFF ? quint16(port) : kPort;
    m_server = new ZWebSocketServer(this);
    if (m_server->listen(QHostAddress::Any, m_port)) {
        connect(m_server, &QWebSocketServer::newConnection, this, &ZWebSocketManager::onNewConnection);
        zwebsocketmanager::log(1, QStringLiteral("Remote control listens on port %1").arg(m_port));
    } else {
        zwebsocketmanager::log(2, QStringLiteral("Remote control cannot listen on port %1: %2")
                                      .arg(m_port)
                                      .arg(m_server->errorString()));
    }
}

void ZWebSocketManager::stopServer()
{
    setCaptureToMobile(false);
    if (m_server) {
        // The accepted connections belong to the server's socket listener: the object stays
        // (not listening) as long as the manager, so that they stay open
        m_server->close();
        m_server->disconnect(this);
        m_retiredServers.append(m_server);
        m_server = nullptr;
    }
}

bool ZWebSocketManager::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 ZWebSocketManager::serverPort() const
{
    return isListening() ? m_server->serverPort() : 0;
}

void ZWebSocketManager::onNewConnection()
{
    if (!m_server)
        return;
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        // Strangers wait per address: they can never take the places of logged-in tablets
        if (!m_logins.admit(socket)) {
            socket->close(QWebSocketProtocol::CloseCodeTooMuchData);
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(kMaxMessageSize);
        socket->setMaxAllowedIncomingFrameSize(kMaxMessageSize);
        m_connections.append(socket);
        connect(socket, &QWebSocket::textMessageReceived, this, &ZWebSocketManager::processTextMessage);
        connect(socket, &QWebSocket::binaryMessageReceived, this, &ZWebSocketManager::processBinaryMessage);
        connect(socket, &QWebSocket::disconnected, this, &ZWebSocketManager::socketDisconnected);
    }
}

void ZWebSocketManager::processTextMessage(const QString &text)
{
    auto *socket = qobject_cast<QWebSocket *>(sender());
    if (!socket || m_connections.isEmpty() || !m_connections.contains(socket))
        return;
    if (!m_logins.countMessage(socket)) {
        // A stranger's flood is cut before its messages are read
        zwebsocketmanager::log(1, QStringLiteral("Remote connection from %1 closed: too many messages before its login")
                                      .arg(ZRemoteLogins::addressOf(socket)));
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
        releaseSocket(socket);
        return;
    }
    if (zwebsocketmanager::setting("RT_VideoRecording") || m_updating)
        return;
    m_client->dispatchText(socket, text);
}

void ZWebSocketManager::processBinaryMessage(const QByteArray &data)
{
    auto *socket = qobject_cast<QWebSocket *>(sender());
    if (!socket || m_connections.isEmpty())
        return;
    m_client->dispatchBinary(socket, data);
}

void ZWebSocketManager::socketDisconnected()
{
    auto *socket = qobject_cast<QWebSocket *>(sender());
    if (!socket)
        return;
    if (socket == m_currentClient) {
        dropCurrentClient();
        return;
    }
    releaseSocket(socket);
}

void ZWebSocketManager::releaseSocket(QWebSocket *socket)
{
    m_connections.removeAll(socket);
    m_cloudClients.remove(socket);
    m_logins.forget(socket);
    socket->disconnect(this);
    socket->deleteLater();
}

void ZWebSocketManager::dropCurrentClient()
{
    QWebSocket *socket = m_currentClient;
    if (!socket)
        return;
    m_client->clientGone();
    setCaptureToMobile(false);
    closePreview();
    m_currentClient = nullptr;
    m_missedPings = 0;
    m_heartBeat.stop();
    zmsg::post<ZMsg::ClientLost>(nullptr, true);
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->close(QWebSocketProtocol::CloseCodeGoingAway);
    releaseSocket(socket);
}

void ZWebSocketManager::pong(quint64 elapsedTime, const QByteArray &payload)
{
    Q_UNUSED(elapsedTime)
    Q_UNUSED(payload)
    if (sender() == m_currentClient)
        m_missedPings = 0;
}

void ZWebSocketManager::onHeartBeatCheck()
{
    if (!m_currentClient) {
        m_missedPings = 0;
        m_heartBeat.stop();
        return;
    }
    ++m_missedPings;
    if (m_missedPings <= 5) {
        m_currentClient->ping(QByteArray());
        return;
    }
    m_heartBeat.stop();
    zwebsocketmanager::log(1, QStringLiteral("Remote client %1 answers no heartbeat").arg(m_deviceId));
    dropCurrentClient();
}

void ZWebSocketManager::replaceClient(QWebSocket *socket, const QString &deviceId)
{
    if (m_currentClient && m_currentClient != socket) {
        QWebSocket *old = m_currentClient;
        sendDisconnectWebSocket(deviceId, 3);
        closePreview();
        m_currentClient = nullptr;
        old->close(QWebSocketProtocol::CloseCodeNormal);
        releaseSocket(old);
    }
    m_missedPings = 0;
    m_heartBeat.stop();
    setCurrentClient(socket);
    startHeartBeat();
}

void ZWebSocketManager::startHeartBeat()
{
    if (!m_currentClient)
        return;
    connect(m_currentClient, &QWebSocket::pong, this, &ZWebSocketManager::pong, Qt::UniqueConnection);
    m_missedPings = 0;
    m_heartBeat.start(m_heartBeatInterval);
}

void ZWebSocketManager::setCaptureToMobile(bool on)
{
    if (!m_currentClient)
        return;
    const bool real = zwebsocketmanager::setting("RealMode");
    ZStageManager *stages = StageManagerGetter();
    if (!stages)
        return;
    if (ZStageItem *stage = stages->findStage(QLatin1String(zwebsocketmanager::kRealStage))) {
        if (ZRenderWindow *window = stage->editWindow())
            window->setCaptureToMobile(on && real);
    }
    if (ZStageItem *stage = stages->findStage(QLatin1String(zwebsocketmanager::kPreeditStage))) {
        if (ZRenderWindow *window = stage->editWindow())
            window->setCaptureToMobile(on && !real);
    }
}

QString ZWebSocketManager::openPreview(QWebSocket *socket)
{
    closePreview();
    IEngineAccess *loader = activeEngineAccess();
    IVideoPlayerCOM *engine = loader ? loader->engine() : nullptr;
    if (!engine || !socket)
        return QString();
    // This host's address of the tablet's connection: the one the tablet reached and can reach
    QHostAddress local = socket->localAddress();
    bool v4 = false;
    const quint32 ip4 = local.toIPv4Address(&v4);
    if (v4)
        local = QHostAddress(ip4);
    local.setScopeId(QString());
    if (local.isNull() || local == QHostAddress(QHostAddress::AnyIPv4) || local == QHostAddress(QHostAddress::AnyIPv6))
        return QString();
    const QString address = local.toString();
    BSTR text = reinterpret_cast<BSTR>(const_cast<ushort *>(address.utf16()));
    BSTR url = nullptr;
    if (engine->CreateOutput(&text, &url) >= 0 && url)
        m_previewUrl = QString::fromUtf16(url);
    if (url)
        loader->freeString(url);
    return m_previewUrl;
}

void ZWebSocketManager::closePreview()
{
    if (m_previewUrl.isEmpty())
        return;
    const QString url = m_previewUrl;
    m_previewUrl.clear();
    IEngineAccess *loader = activeEngineAccess();
    IVideoPlayerCOM *engine = loader ? loader->engine() : nullptr;
    if (!engine)
        return;
    BSTR text = reinterpret_cast<BSTR>(const_cast<ushort *>(url.utf16()));
    engine->RemoveOutput(&text);
}

bool ZWebSocketManager::allowCloudClient(QWebSocket *socket)
{
    if (!socket || !m_connections.contains(socket))
        return false;
    if (!m_logins.isLoggedIn(socket) && !hasFreePlace())
        return false;
    m_cloudClients.insert(socket);
    m_logins.loggedIn(socket);
    m_logins.succeeded(socket);
    return true;
}

void ZWebSocketManager::setCurrentClient(QWebSocket *socket)
{
    m_currentClient = socket;
    if (socket)
        m_logins.loggedIn(socket);
}

void ZWebSocketManager::loginFailed(QWebSocket *socket)
{
    if (!m_logins.failed(socket) || !m_connections.contains(socket) || socket == m_currentClient)
        return;
    zwebsocketmanager::log(1, QStringLiteral("Remote connection from %1 closed after %2 failed logins")
                                  .arg(ZRemoteLogins::addressOf(socket))
                                  .arg(ZRemoteLogins::kMaxFailures));
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
    releaseSocket(socket);
}

bool ZWebSocketManager::isCloudClient(QWebSocket *socket) const
{
    return socket && m_cloudClients.contains(socket);
}

void ZWebSocketManager::sendDisconnectWebSocket(const QString &deviceId, int discode)
{
    QJsonObject data{{QStringLiteral("discode"), discode}};
    if (discode == 3)
        data.insert(QStringLiteral("deviceid"), deviceId);
    sendPush(QJsonObject{{QStringLiteral("ZorvaneMsg"), QStringLiteral("ZorvaneMsg_DisconnectWebSocket")},
                         {QStringLiteral("code"), 1},
                         {QStringLiteral("data"), data}});
}

void ZWebSocketManager::sendPush(const QJsonObject &push)
{
    if (!m_currentClient)
        return;
    m_currentClient->sendTextMessage(QString::fromUtf8(QJsonDocument(push).toJson(QJsonDocument::Indented)));
}

void ZWebSocketManager::setUpdating(bool updating)
{
    if (m_server) {
        if (updating)
            m_server->pauseAccepting();
        else
            m_server->resumeAccepting();
    }
    m_updating = updating;
    sendPush(QJsonObject{{QStringLiteral("ZorvaneMsg"), QStringLiteral("ZorvaneMsg_UpdateStateChanged")},
                         {QStringLiteral("code"), 1},
                         {QStringLiteral("data"), QJsonObject{{QStringLiteral("isUpdating"), m_updating}}}});
}

void ZWebSocketManager::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::ClientLoggedIn:
        if (const auto login = zmsg::read<ZMsg::ClientLoggedIn>(event))
            m_deviceId = QString::fromStdString(login->text);
        return;
    case ZMsg::DropClient: {
        const auto discode = zmsg::read<ZMsg::DropClient>(event);
        if (!discode)
            return;
        sendDisconnectWebSocket(QString(), *discode);
        m_client->clientGone();
        if (QWebSocket *socket = m_currentClient) {
            setCaptureToMobile(false);
            closePreview();
            m_currentClient = nullptr;
            socket->close(QWebSocketProtocol::CloseCodeNormal);
            releaseSocket(socket);
        }
        return;
    }
    case ZMsg::SettingsChanged: {
        const auto keys = zmsg::read<ZMsg::SettingsChanged>(event);
        if (!keys || !keys->contains(QStringLiteral("CouldControlEnable")))
            return;
        if (zwebsocketmanager::setting("CouldControlEnable"))
            startServerFromSettings();
        else
            stopServer();
        return;
    }
    case ZMsg::HostSyncBegin:
        setUpdating(true);
        return;
    case ZMsg::HostSyncEnd:
        setUpdating(false);
        return;
    default:
        handlePush(event);
    }
}
