// The envelope and the session requests of remote control.
#include "zwebsocketresponehandler.h"

#include <QDataStream>
#include <QFileInfo>
#include <QHostAddress>
#include <QWebSocket>

#include "ivideoplayercom.h"
#include "zconfiger.h"
#include "zfileinimanager.h"
#include "zlogmsgmanage.h"
#include "zmsgengine.h"
#include "zprojectmanager.h"
#include "zremotejson.h"
#include "zusercallerimpl.h"
#include "zvideoplayerloader.h"
#include "zwebsocketmanager.h"

namespace zremotesession {

struct RemoteUser
{
    QString name;
    QString password;
    qint32 supportMode = 0;
};

// More users than a settings file plausibly holds mark the list as damaged.
constexpr quint32 kMaxUsers = 4096;
constexpr int kMaxLogText = 1024;

QList<RemoteUser> readUsers(const QByteArray &bytes)
{
    QList<RemoteUser> users;
    QDataStream stream(bytes);
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count > kMaxUsers)
        return users;
    for (quint32 i = 0; i < count; ++i) {
        RemoteUser user;
        stream >> user.name >> user.password >> user.supportMode;
        if (stream.status() != QDataStream::Ok)
            break;
        users.append(user);
    }
    return users;
}

QByteArray writeUsers(const QList<RemoteUser> &users)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << quint32(users.size());
    for (const RemoteUser &user : users)
        stream << user.name << user.password << user.supportMode;
    return bytes;
}

// The user's password check; a record still in clear text is hashed in place on success.
bool passwordMatches(QList<RemoteUser> &users, int index, const QString &candidate)
{
    RemoteUser &user = users[index];
    if (ZConfiger::isPasswordHash(user.password))
        return ZConfiger::matchesPasswordHash(user.password, candidate);
    if (!zremote::sameSecret(user.password, candidate))
        return false;
    user.password = ZConfiger::passwordHash(candidate);
    ZConfiger::instance()->setConfigValue(QStringLiteral("CloudControlUserData"), writeUsers(users));
    return true;
}

// The address the socket's peer has, IPv4 without its mapped prefix.
QString peerText(QWebSocket *socket)
{
    QHostAddress peer = socket ? socket->peerAddress() : QHostAddress();
    bool v4 = false;
    const quint32 ip4 = peer.toIPv4Address(&v4);
    if (v4)
        peer = QHostAddress(ip4);
    return peer.toString();
}

// The engine's preview stream for the peer; empty when it gives none.
QString previewUrl(QWebSocket *socket)
{
    ZVideoPlayerLoader *loader = ZVideoPlayerLoader::activeLoader();
    IVideoPlayerCOM *engine = loader ? loader->engine() : nullptr;
    const QString address = peerText(socket);
    if (!engine || address.isEmpty())
        return QString();
    BSTR text = reinterpret_cast<BSTR>(const_cast<ushort *>(address.utf16()));
    BSTR url = nullptr;
    QString result;
    if (engine->CreateOutput(&text, &url) >= 0 && url)
        result = QString::fromUtf16(url);
    if (url)
        loader->freeString(url);
    return result;
}

} // namespace zremotesession

namespace zremote {
QJsonObject params(const QJsonObject &request)
{
    return request.value(QStringLiteral("params")).toObject();
}
} // namespace zremote

ZWebSocketResponeHandler::ZWebSocketResponeHandler(QObject *parent) : QObject(parent) {}

ZWebSocketResponeHandler::~ZWebSocketResponeHandler() = default;

QJsonObject ZWebSocketResponeHandler::reply(const QString &name, int code) const
{
    return zremote::envelope(name, code, m_identificationID);
}

QString ZWebSocketResponeHandler::replyText(const QString &name, int code) const
{
    return zremote::toText(reply(name, code));
}

QString ZWebSocketResponeHandler::replyText(const QString &name, const QJsonObject &data, int code) const
{
    QJsonObject object = reply(name, code);
    object.insert(QStringLiteral("data"), data);
    return zremote::toText(object);
}

QString ZWebSocketResponeHandler::onResponeAuthentication(const QJsonObject &request, QWebSocket *socket)
{
    using namespace zremotesession;
    const QString name = QStringLiteral("ZorvaneMsg_Authentication");
    const QJsonObject in = zremote::params(request);
    if (in.isEmpty())
        return replyText(name, 0);
    const QString userName = in.value(QStringLiteral("username")).toString();
    const QString password = in.value(QStringLiteral("password")).toString();
    const QString deviceId = in.value(QStringLiteral("deviceid")).toString();
    const bool seize = in.value(QStringLiteral("seize")).toBool();

    QJsonObject data{{QStringLiteral("protocolVersion"), QStringLiteral("1.0")},
                     {QStringLiteral("productName"), QStringLiteral("Zorvane Vox")},
                     {QStringLiteral("showPreediting"), true},
                     {QStringLiteral("showUpdate"), true}};
    auto refuse = [&](int error, const QString &message) {
        data.insert(QStringLiteral("error"), error);
        data.insert(QStringLiteral("msg"), message);
        return replyText(name, data, 0);
    };
    QList<RemoteUser> users = readUsers(ZConfiger::instance()->getConfigByteArray(QStringLiteral("CloudControlUserData")));
    int index = -1;
    for (int i = 0; i < users.size() && index < 0; ++i) {
        if (users.at(i).name == userName)
            index = i;
    }
    if (index < 0)
        return refuse(3, QStringLiteral("用户名错误"));
    if (!passwordMatches(users, index, password))
        return refuse(1, QStringLiteral("密码错误"));
    ZWebSocketManager *manager = ZWebSocketManager::instance();
    QWebSocket *current = manager->currentClient();
    if (current && current != socket) {
        if (!seize) {
            data.insert(QStringLiteral("deviceid"), manager->currentDeviceId());
            return refuse(2, QStringLiteral("已有用户连接"));
        }
        manager->replaceClient(socket, deviceId);
    }
    manager->setCurrentClient(socket);
    manager->startHeartBeat();
    manager->setLoginMode(1);
    manager->setCaptureToMobile(true);
    data.insert(QStringLiteral("playUrl"), previewUrl(socket));
    data.insert(QStringLiteral("serverName"),
                ZFileIniManager::getValue(QStringLiteral("ZorvaneName"), QStringLiteral("ZorvaneServer")).toString());
    data.insert(QStringLiteral("supportMode"), users.at(index).supportMode);
    ZMsgEngine::instance()->postString(1012, nullptr, deviceId.toUtf8().toStdString(), true);
    if (ZLogMsgManage *logs = ZLogMsgManage::instance())
        logs->info(1, QStringLiteral("Remote client %1 logged in as %2").arg(deviceId, userName));
    return replyText(name, data);
}

QString ZWebSocketResponeHandler::onResponeHeartBeat(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (in.isEmpty())
        return QString();
    return replyText(QStringLiteral("ZorvaneMsg_HeartBeat"),
                     QJsonObject{{QStringLiteral("deviceid"), in.value(QStringLiteral("deviceid")).toString()}});
}

QString ZWebSocketResponeHandler::onResponeLoginMode(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (!in.isEmpty()) {
        const int type = in.value(QStringLiteral("type")).toInt();
        ZWebSocketManager::instance()->setLoginMode(type == 2 || type == 4 ? type : 1);
    }
    return replyText(QStringLiteral("ZorvaneMsg_LoginMode"));
}

QString ZWebSocketResponeHandler::onResponeGetUserMode(const QJsonObject &request)
{
    Q_UNUSED(request)
    const int mode = ZFileIniManager::getValue(QStringLiteral("usermode"), 0).toInt();
    return replyText(QStringLiteral("ZorvaneMsg_GetUserMode"), QJsonObject{{QStringLiteral("userMode"), mode + 1}});
}

QString ZWebSocketResponeHandler::onResponeUpdateUserMode(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (!in.isEmpty()) {
        const int mode = in.value(QStringLiteral("userMode")).toInt() - 1;
        ZFileIniManager::setValue(QStringLiteral("usermode"), mode);
        // The port's trailing digits: "com7" is 7, "ttyUSB3" is 3
        const QString port = ZFileIniManager::getValue(QStringLiteral("comport"), QStringLiteral("com1")).toString();
        int start = port.size();
        while (start > 0 && port.at(start - 1).isDigit())
            --start;
        const int number = port.mid(start).toInt();
        const QString text = QStringLiteral("%1*%2").arg(mode).arg(number);
        ZMsgEngine::instance()->postString(1008, nullptr, text.toLocal8Bit().toStdString(), false);
    }
    return replyText(QStringLiteral("ZorvaneMsg_UpdateUserMode"));
}

QString ZWebSocketResponeHandler::onResponeProjectInfo(const QJsonObject &request)
{
    Q_UNUSED(request)
    const QString name = QStringLiteral("ZorvaneMsg_ProjectInfo");
    ZProjectManager *projects = ZProjectManager::instance();
    const QString file = projects->isProjectOpen() ? QFileInfo(projects->projectPath()).fileName() : QString();
    if (file.isEmpty())
        return replyText(name);
    return replyText(name, QJsonObject{{QStringLiteral("projectName"), file}});
}

QString ZWebSocketResponeHandler::onResponeUpdateStateChanged(const QJsonObject &request)
{
    Q_UNUSED(request)
    ZUserCallerImpl::instance()->startRealStage(false);
    return replyText(QStringLiteral("ZorvaneMsg_UpdateStateChanged"));
}

QString ZWebSocketResponeHandler::onResponeWriteLog(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (!in.isEmpty()) {
        if (ZLogMsgManage *logs = ZLogMsgManage::instance())
            logs->info(1, in.value(QStringLiteral("msg")).toString().left(zremotesession::kMaxLogText));
    }
    return replyText(QStringLiteral("ZorvaneMsg_WriteLog"));
}
