#include "drivers/remote/zremoterequests.h"

#include "drivers/remote/zremotejson.h"

namespace zremote {
QJsonObject params(const QJsonObject &request)
{
    return request.value(QStringLiteral("params")).toObject();
}
} // namespace zremote

QJsonObject ZRemoteRequests::reply(const QString &name, int code) const
{
    return zremote::envelope(name, code, m_identificationID);
}

QString ZRemoteRequests::replyText(const QString &name, int code) const
{
    return zremote::toText(reply(name, code));
}

QString ZRemoteRequests::replyText(const QString &name, const QJsonObject &data, int code) const
{
    QJsonObject object = reply(name, code);
    object.insert(QStringLiteral("data"), data);
    return zremote::toText(object);
}
