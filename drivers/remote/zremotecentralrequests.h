#pragma once

#include <QJsonObject>
#include <QString>

#include "drivers/remote/zremoterequests.h"

// The requests of the central-control page.
// Registered by registerRequests, which initDriversRemote calls. Main thread.
class ZRemoteCentralRequests : public ZRemoteRequests
{
public:
    using ZRemoteRequests::ZRemoteRequests;

    static void registerRequests(ZRemoteRequestRegistry &registry);

    QString excuteCentreControlCommand(const QJsonObject &request);
    QString getCentreControlPublicConfiger(const QJsonObject &request);
    QString getModuleList(const QJsonObject &request);
};
