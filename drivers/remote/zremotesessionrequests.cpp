// The session requests of remote control, and the exported handler that answers every request.
#include "drivers/remote/zremotesessionrequests.h"

#include "drivers/remote/zremoterequestregistry.h"
#include "drivers/remote/zwebsocketresponehandler.h"

#include <QDataStream>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <memory>
#include <QWebSocket>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zfileinimanager.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zmsgengine.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/remote/zremotejson.h"
#include "actions/user/zusercallerimpl.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "drivers/remote/zwebsocketmanager.h"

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

// A record that no user has: unknown names are checked against it, so that their answer takes
// as long as a real user's.
const QString &dummyRecord()
{
    static const QString record = ZConfiger::passwordHash(QStringLiteral("no user has this record"));
    return record;
}

// The outcome of one password check, made on the log-in pool.
struct LoginCheck
{
    bool matched = false;
    // The hashed form of a record still in clear text that matched; empty otherwise.
    QString rehashed;
};

// The password check of one record (the dummy one for an unknown user): always one hash.
LoginCheck checkPassword(const QString &stored, bool known, const QString &candidate)
{
    LoginCheck check;
    if (known && ZConfiger::isPasswordHash(stored)) {
        check.matched = ZConfiger::matchesPasswordHash(stored, candidate);
        return check;
    }
    // Unknown users and clear-text records cost one hash too
    const bool dummy = ZConfiger::matchesPasswordHash(dummyRecord(), candidate);
    Q_UNUSED(dummy)
    if (known && zremote::sameSecret(stored, candidate)) {
        check.matched = true;
        check.rehashed = ZConfiger::passwordHash(candidate);
    }
    return check;
}

} // namespace zremotesession

ZWebSocketResponeHandler::ZWebSocketResponeHandler(QObject *parent) : QObject(parent) {}

ZWebSocketResponeHandler::~ZWebSocketResponeHandler() = default;

QString ZRemoteSessionRequests::authentication(const QJsonObject &request, QWebSocket *socket)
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
    const QString id = m_identificationID;

    const QList<RemoteUser> users = readUsers(ZConfiger::instance()->getConfigByteArray(QStringLiteral("CloudControlUserData")));
    int index = -1;
    for (int i = 0; i < users.size() && index < 0; ++i) {
        if (users.at(i).name == userName)
            index = i;
    }
    const QString stored = index >= 0 ? users.at(index).password : QString();
    auto outcome = std::make_shared<LoginCheck>();
    auto check = [outcome, stored, known = index >= 0, password] { *outcome = checkPassword(stored, known, password); };
    QPointer<QWebSocket> guard(socket);
    auto done = [guard, outcome, index, userName, deviceId, seize, id, name] {
        ZWebSocketManager *manager = ZWebSocketManager::instance();
        if (!guard || !manager->connections().contains(guard))
            return;
        QWebSocket *socket = guard.data();
        QJsonObject data{{QStringLiteral("protocolVersion"), QStringLiteral("1.0")},
                         {QStringLiteral("productName"), QStringLiteral("Zorvane Vox")},
                         {QStringLiteral("showPreediting"), true},
                         {QStringLiteral("showUpdate"), true}};
        auto answer = [&](const QJsonObject &reply) {
            socket->sendTextMessage(zremote::toText(reply));
        };
        auto refuse = [&](int error, const QString &message) {
            data.insert(QStringLiteral("error"), error);
            data.insert(QStringLiteral("msg"), message);
            QJsonObject reply = zremote::envelope(name, 0, id);
            reply.insert(QStringLiteral("data"), data);
            answer(reply);
        };
        if (index < 0 || !outcome->matched) {
            if (index < 0)
                refuse(3, QStringLiteral("用户名错误"));
            else
                refuse(1, QStringLiteral("密码错误"));
            manager->loginFailed(socket);
            return;
        }
        // The list as it is now (it may have changed during the check)
        QList<RemoteUser> users =
            readUsers(ZConfiger::instance()->getConfigByteArray(QStringLiteral("CloudControlUserData")));
        int now = -1;
        for (int i = 0; i < users.size() && now < 0; ++i) {
            if (users.at(i).name == userName)
                now = i;
        }
        if (now < 0) {
            refuse(3, QStringLiteral("用户名错误"));
            manager->loginFailed(socket);
            return;
        }
        if (!outcome->rehashed.isEmpty() && !ZConfiger::isPasswordHash(users.at(now).password)) {
            users[now].password = outcome->rehashed;
            ZConfiger::instance()->setConfigValue(QStringLiteral("CloudControlUserData"), writeUsers(users));
        }
        manager->logins().succeeded(socket);
        QWebSocket *current = manager->currentClient();
        if (current && current != socket) {
            if (!seize) {
                data.insert(QStringLiteral("deviceid"), manager->currentDeviceId());
                refuse(2, QStringLiteral("已有用户连接"));
                return;
            }
            manager->replaceClient(socket, deviceId);
        } else if (current != socket && !manager->hasFreePlace()) {
            refuse(2, QStringLiteral("已有用户连接"));
            return;
        }
        manager->setCurrentClient(socket);
        manager->startHeartBeat();
        manager->setLoginMode(1);
        manager->setCaptureToMobile(true);
        data.insert(QStringLiteral("playUrl"), manager->openPreview(socket));
        data.insert(QStringLiteral("serverName"),
                    ZFileIniManager::getValue(QStringLiteral("ZorvaneName"), QStringLiteral("ZorvaneServer")).toString());
        data.insert(QStringLiteral("supportMode"), users.at(now).supportMode);
        zmsg::post<ZMsg::ClientLoggedIn>(nullptr, nullptr, deviceId.toUtf8().toStdString(), true);
        if (ZLogMsgManage *logs = ZLogMsgManage::instance())
            logs->info(1, QStringLiteral("Remote client %1 logged in as %2").arg(deviceId, userName));
        QJsonObject reply = zremote::envelope(name, 1, id);
        reply.insert(QStringLiteral("data"), data);
        answer(reply);
    };
    // The answer comes from the check's end; a second attempt while one is under way is dropped
    ZWebSocketManager::instance()->logins().attempt(socket, check, done);
    return QString();
}

QString ZRemoteSessionRequests::heartBeat(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (in.isEmpty())
        return QString();
    return replyText(QStringLiteral("ZorvaneMsg_HeartBeat"),
                     QJsonObject{{QStringLiteral("deviceid"), in.value(QStringLiteral("deviceid")).toString()}});
}

QString ZRemoteSessionRequests::loginMode(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (!in.isEmpty()) {
        const int type = in.value(QStringLiteral("type")).toInt();
        ZWebSocketManager::instance()->setLoginMode(type == 2 || type == 4 ? type : 1);
    }
    return replyText(QStringLiteral("ZorvaneMsg_LoginMode"));
}

QString ZRemoteSessionRequests::getUserMode(const QJsonObject &request)
{
    Q_UNUSED(request)
    return replyText(QStringLiteral("ZorvaneMsg_GetUserMode"), QJsonObject{{QStringLiteral("userMode"), zremote::userMode()}});
}

QString ZRemoteSessionRequests::updateUserMode(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (!in.isEmpty()) {
        // The setting holds the mode number as the splicer confirms it (1 to 32); the splicer is
        // asked for the mode by its index
        const int number = in.value(QStringLiteral("userMode")).toInt();
        const int mode = number - 1;
        if (number >= 1 && number <= 32)
            ZFileIniManager::setValue(QStringLiteral("usermode"), number);
        // The port's trailing digits: "com7" is 7, "ttyUSB3" is 3
        const QString port = ZFileIniManager::getValue(QStringLiteral("comport"), QStringLiteral("com1")).toString();
        int start = port.size();
        while (start > 0 && port.at(start - 1).isDigit())
            --start;
        const QString text = QStringLiteral("%1*%2").arg(mode).arg(port.mid(start).toInt());
        zmsg::post<ZMsg::SpliceUserMode>(nullptr, nullptr, text.toLocal8Bit().toStdString(), false);
    }
    return replyText(QStringLiteral("ZorvaneMsg_UpdateUserMode"));
}

QString ZRemoteSessionRequests::projectInfo(const QJsonObject &request)
{
    Q_UNUSED(request)
    const QString name = QStringLiteral("ZorvaneMsg_ProjectInfo");
    ZProjectManager *projects = ZProjectManager::instance();
    const QString file = projects->isProjectOpen() ? QFileInfo(projects->projectPath()).fileName() : QString();
    if (file.isEmpty())
        return replyText(name);
    return replyText(name, QJsonObject{{QStringLiteral("projectName"), file}});
}

QString ZRemoteSessionRequests::updateStateChanged(const QJsonObject &request)
{
    Q_UNUSED(request)
    ZUserCallerImpl::instance()->startRealStage(false);
    return replyText(QStringLiteral("ZorvaneMsg_UpdateStateChanged"));
}

QString ZRemoteSessionRequests::writeLog(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (!in.isEmpty()) {
        if (ZLogMsgManage *logs = ZLogMsgManage::instance())
            logs->info(1, in.value(QStringLiteral("msg")).toString().left(zremotesession::kMaxLogText));
    }
    return replyText(QStringLiteral("ZorvaneMsg_WriteLog"));
}

void ZRemoteSessionRequests::registerRequests(ZRemoteRequestRegistry &registry)
{
    // A connection logs in and keeps its heartbeat before it is the current client
    const auto open = ZRemoteRequestRegistry::AnyConnection;
    registry.add(QStringLiteral("ZorvaneMsg_Authentication"), &ZRemoteSessionRequests::authentication, open);
    registry.add(QStringLiteral("ZorvaneMsg_HeartBeat"), &ZRemoteSessionRequests::heartBeat, open);
    registry.add(QStringLiteral("ZorvaneMsg_LoginMode"), &ZRemoteSessionRequests::loginMode);
    registry.add(QStringLiteral("ZorvaneMsg_GetUserMode"), &ZRemoteSessionRequests::getUserMode);
    registry.add(QStringLiteral("ZorvaneMsg_UpdateUserMode"), &ZRemoteSessionRequests::updateUserMode);
    registry.add(QStringLiteral("ZorvaneMsg_ProjectInfo"), &ZRemoteSessionRequests::projectInfo);
    registry.add(QStringLiteral("ZorvaneMsg_UpdateStateChanged"), &ZRemoteSessionRequests::updateStateChanged);
    registry.add(QStringLiteral("ZorvaneMsg_WriteLog"), &ZRemoteSessionRequests::writeLog);
}

// The exported handler's operations answer as the registered ones do
QString ZWebSocketResponeHandler::onResponeAuthentication(const QJsonObject &request, QWebSocket *socket)
{
    return ZRemoteSessionRequests(m_identificationID).authentication(request, socket);
}

QString ZWebSocketResponeHandler::onResponeHeartBeat(const QJsonObject &request)
{
    return ZRemoteSessionRequests(m_identificationID).heartBeat(request);
}

QString ZWebSocketResponeHandler::onResponeLoginMode(const QJsonObject &request)
{
    return ZRemoteSessionRequests(m_identificationID).loginMode(request);
}

QString ZWebSocketResponeHandler::onResponeGetUserMode(const QJsonObject &request)
{
    return ZRemoteSessionRequests(m_identificationID).getUserMode(request);
}

QString ZWebSocketResponeHandler::onResponeUpdateUserMode(const QJsonObject &request)
{
    return ZRemoteSessionRequests(m_identificationID).updateUserMode(request);
}

QString ZWebSocketResponeHandler::onResponeProjectInfo(const QJsonObject &request)
{
    return ZRemoteSessionRequests(m_identificationID).projectInfo(request);
}

QString ZWebSocketResponeHandler::onResponeUpdateStateChanged(const QJsonObject &request)
{
    return ZRemoteSessionRequests(m_identificationID).updateStateChanged(request);
}

QString ZWebSocketResponeHandler::onResponeWriteLog(const QJsonObject &request)
{
    return ZRemoteSessionRequests(m_identificationID).writeLog(request);
}
