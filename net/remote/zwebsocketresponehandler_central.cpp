// Remote requests on the central-control page.
#include "zwebsocketresponehandler.h"

#include "zlogmsgmanage.h"
#include "zremotejson.h"

namespace zremotecentral {

// Whether some configured module holds exactly this command text (searched through the modules'
// members at any depth).
bool configuredCommand(const QJsonValue &value, const QString &command)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.value().isString() && it.key().contains(QLatin1String("command"), Qt::CaseInsensitive)
                && it.value().toString() == command)
                return true;
            if (configuredCommand(it.value(), command))
                return true;
        }
    } else if (value.isArray()) {
        for (const QJsonValue &each : value.toArray()) {
            if (configuredCommand(each, command))
                return true;
        }
    }
    return false;
}

} // namespace zremotecentral

QString ZWebSocketResponeHandler::onResponeExcuteCentreControlCommand(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    const QString command = in.value(QStringLiteral("commandText")).toString();
    if (!in.isEmpty() && !command.isEmpty()) {
        // Only the commands the operator configured may reach the devices; this build has no
        // command senders yet, so an accepted command is logged and goes nowhere
        const bool configured = zremotecentral::configuredCommand(zremote::moduleList(), command);
        if (ZLogMsgManage *logs = ZLogMsgManage::instance())
            logs->info(1, configured ? QStringLiteral("Remote central-control command has no sender")
                                     : QStringLiteral("Remote central-control command refused: not configured"));
    }
    return replyText(QStringLiteral("ZorvaneMsg_ExcuteCentreControlCommand"));
}

QString ZWebSocketResponeHandler::onResponeGetCentreControlPublicConfiger(const QJsonObject &request)
{
    Q_UNUSED(request)
    return replyText(QStringLiteral("ZorvaneMsg_GetCentreControlPublicConfiger"), zremote::centralPictures());
}

QString ZWebSocketResponeHandler::onResponeGetModuleList(const QJsonObject &request)
{
    Q_UNUSED(request)
    QJsonObject object = zremote::moduleList();
    const QJsonObject head = reply(QStringLiteral("ZorvaneMsg_GetModuleList"));
    for (auto it = head.begin(); it != head.end(); ++it)
        object.insert(it.key(), it.value());
    return zremote::toText(object);
}
