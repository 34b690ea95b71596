#pragma once

#include <QJsonObject>
#include <QString>

#include "drivers/remote/zremoterequests.h"

class QWebSocket;

// The cloud platform's requests: its own reply form; only a connection that logged in with the
// configured token is answered (each checks that itself, so any connection may send them).
// Registered by registerRequests, which initDriversRemote calls. Main thread.
class ZRemoteCloudRequests : public ZRemoteRequests
{
public:
    using ZRemoteRequests::ZRemoteRequests;

    static void registerRequests(ZRemoteRequestRegistry &registry);

    QString login(const QJsonObject &request, QWebSocket *socket);
    QString getAllFiles(const QJsonObject &request, QWebSocket *socket);
    QString dropFile(const QJsonObject &request, QWebSocket *socket);
    QString delFileOnPos(const QJsonObject &request, QWebSocket *socket);
};
