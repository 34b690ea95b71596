// Remote requests on the central-control page.
#include "drivers/remote/zremotecentralrequests.h"

#include "drivers/remote/zremoterequestregistry.h"
#include "drivers/remote/zwebsocketresponehandler.h"

#include "drivers/devices/zcentralcontrolmanager.h"
#include "base/core/zlogmsgmanage.h"
#include "drivers/remote/zremotejson.h"


QString ZRemoteCentralRequests::excuteCentreControlCommand(const QJsonObject &request)
{
    const QString name = QStringLiteral("ZorvaneMsg_ExcuteCentreControlCommand");
    const auto answer = [&](const char *result, int code) {
        return replyText(name, QJsonObject{{QStringLiteral("result"), QLatin1String(result)}}, code);
    };
    const QJsonObject in = zremote::params(request);
    st_CommandSendStru command;
    command.connectionType = in.value(QStringLiteral("connectionType")).toInt();
    command.commandSendType = in.value(QStringLiteral("commandSendType")).toInt();
    command.address = in.value(QStringLiteral("address")).toString();
    command.port = in.value(QStringLiteral("port")).toInt();
    command.commandText = in.value(QStringLiteral("commandText")).toString();
    command.com = in.value(QStringLiteral("com")).toString();
    command.baudRate = in.value(QStringLiteral("baudRate")).toInt();
    // Only the commands the operator configured reach the devices
    ZCentralControlManager *manager = ZCentralControlManager::instance();
    if (in.isEmpty() || !manager->isConfiguredCommand(command)) {
        if (ZLogMsgManage *logs = ZLogMsgManage::instance())
            logs->info(1, QStringLiteral("Remote central-control command refused: not configured"));
        return answer("refused", 0);
    }
    if (!manager->sendCommand(command)) {
        if (ZLogMsgManage *logs = ZLogMsgManage::instance())
            logs->warning(1, QStringLiteral("Remote central-control command to %1:%2 %3 failed")
                                 .arg(command.address).arg(command.port).arg(command.com));
        return answer("failed", 0);
    }
    return answer("sent", 1);
}

QString ZRemoteCentralRequests::getCentreControlPublicConfiger(const QJsonObject &request)
{
    Q_UNUSED(request)
    return replyText(QStringLiteral("ZorvaneMsg_GetCentreControlPublicConfiger"), zremote::centralPictures());
}

QString ZRemoteCentralRequests::getModuleList(const QJsonObject &request)
{
    Q_UNUSED(request)
    QJsonObject object = zremote::moduleList();
    const QJsonObject head = reply(QStringLiteral("ZorvaneMsg_GetModuleList"));
    for (auto it = head.begin(); it != head.end(); ++it)
        object.insert(it.key(), it.value());
    return zremote::toText(object);
}

void ZRemoteCentralRequests::registerRequests(ZRemoteRequestRegistry &registry)
{
    registry.add(QStringLiteral("ZorvaneMsg_ExcuteCentreControlCommand"), &ZRemoteCentralRequests::excuteCentreControlCommand);
    registry.add(QStringLiteral("ZorvaneMsg_GetCentreControlPublicConfiger"), &ZRemoteCentralRequests::getCentreControlPublicConfiger);
    registry.add(QStringLiteral("ZorvaneMsg_GetModuleList"), &ZRemoteCentralRequests::getModuleList);
}

// The exported handler's operations answer as the registered ones do
QString ZWebSocketResponeHandler::onResponeExcuteCentreControlCommand(const QJsonObject &request)
{
    return ZRemoteCentralRequests(m_identificationID).excuteCentreControlCommand(request);
}

QString ZWebSocketResponeHandler::onResponeGetCentreControlPublicConfiger(const QJsonObject &request)
{
    return ZRemoteCentralRequests(m_identificationID).getCentreControlPublicConfiger(request);
}

QString ZWebSocketResponeHandler::onResponeGetModuleList(const QJsonObject &request)
{
    return ZRemoteCentralRequests(m_identificationID).getModuleList(request);
}
