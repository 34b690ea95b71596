#pragma once

#include <QJsonObject>
#include <QString>

#include "drivers/remote/zremoterequests.h"

class QWebSocket;

// The requests on the media library and the program file items on the canvas.
// Registered by registerRequests, which initDriversRemote calls. Main thread.
class ZRemoteMediaRequests : public ZRemoteRequests
{
public:
    using ZRemoteRequests::ZRemoteRequests;

    static void registerRequests(ZRemoteRequestRegistry &registry);

    // Sends the library reply itself (the stored text, copied once) and returns nothing to send.
    QString getMediaLibs(const QJsonObject &request, QWebSocket *socket);
    QString getThumbnail(const QJsonObject &request);
    QString dropFile(const QJsonObject &request);
    QString deleteProgFile(const QJsonObject &request);
    QString filePositionChanged(const QJsonObject &request);
    QString clearFileOnCanvas(const QJsonObject &request);
    QString updateProgFileList(const QJsonObject &request);
    QString layerAdjust(const QJsonObject &request);
    QString setBrowserUrl(const QJsonObject &request);
    QString getLotteryState(const QJsonObject &request);
    QString updateLottery(const QJsonObject &request);
};
