#pragma once

#include <QJsonObject>
#include <QString>

#include "base/core/zglobal.h"

class ZRemoteRequestRegistry;

// What the request classes of the areas share: the reply's envelope with the identification of
// the request being answered. A request class is made for one call; its operations read the
// request's "params" and return the reply text (indented JSON; empty: nothing is sent). Main thread.
class ZV_EXPORT ZRemoteRequests
{
public:
    explicit ZRemoteRequests(const QString &identificationID) : m_identificationID(identificationID) {}

protected:
    // The reply's head: name, identification and code.
    QJsonObject reply(const QString &name, int code = 1) const;
    QString replyText(const QString &name, int code = 1) const;
    QString replyText(const QString &name, const QJsonObject &data, int code = 1) const;

    QString m_identificationID;
};

namespace zremote {
// The request's "params" object; empty when missing or not an object.
ZV_EXPORT QJsonObject params(const QJsonObject &request);
} // namespace zremote
