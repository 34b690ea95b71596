#pragma once

#include <QJsonObject>
#include <QString>

#include "drivers/remote/zremoterequests.h"

class QWebSocket;

// The session requests: the user check and the current client, heartbeat, modes, project, log.
// Registered by registerRequests, which initDriversRemote calls. Main thread.
class ZRemoteSessionRequests : public ZRemoteRequests
{
public:
    using ZRemoteRequests::ZRemoteRequests;

    static void registerRequests(ZRemoteRequestRegistry &registry);

    // Answers from the end of the password check, itself, and returns nothing to send.
    QString authentication(const QJsonObject &request, QWebSocket *socket);
    QString heartBeat(const QJsonObject &request);
    QString loginMode(const QJsonObject &request);
    QString getUserMode(const QJsonObject &request);
    QString updateUserMode(const QJsonObject &request);
    QString projectInfo(const QJsonObject &request);
    QString updateStateChanged(const QJsonObject &request);
    QString writeLog(const QJsonObject &request);
};
