#pragma once

#include <QJsonObject>
#include <QString>

#include "drivers/remote/zremoterequests.h"

// The requests on the canvas view, the monitors and screens, the texture limit and the work mode.
// Registered by registerRequests, which initDriversRemote calls. Main thread.
class ZRemoteCanvasRequests : public ZRemoteRequests
{
public:
    using ZRemoteRequests::ZRemoteRequests;

    static void registerRequests(ZRemoteRequestRegistry &registry);

    QString canvasScaleChanged(const QJsonObject &request);
    QString canvasViewArea(const QJsonObject &request);
    QString getViewCanvasInfo(const QJsonObject &request);
    QString monitors(const QJsonObject &request);
    QString updateScreenList(const QJsonObject &request);
    QString getMaxTexture(const QJsonObject &request);
    QString getPretidingMode(const QJsonObject &request);
    QString pretidingModeChanged(const QJsonObject &request);
};
