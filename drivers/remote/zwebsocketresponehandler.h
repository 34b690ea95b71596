#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "base/core/zglobal.h"

class QWebSocket;

// The answers to the remote-control requests: one operation per request, named "onRespone" and
// the request's name, reading the request's "params" and returning the reply text (indented
// JSON; empty: nothing is sent). Each operation answers through its area's request class (the
// same that ZRemoteRequestRegistry names the request by), with this object's identification.
// The launcher's message handler makes the object. Main thread.
class ZV_EXPORT ZWebSocketResponeHandler : public QObject
{
    Q_OBJECT

public:
    explicit ZWebSocketResponeHandler(QObject *parent = nullptr);
    ~ZWebSocketResponeHandler() override;

    // The id that every following reply copies into "identificationID".
    void setIdentificationID(const QString &id) { m_identificationID = id; }
    QString identificationID() const { return m_identificationID; }

    // Session: the user check and the current client, heartbeat, modes, project, log.
    QString onResponeAuthentication(const QJsonObject &request, QWebSocket *socket);
    QString onResponeHeartBeat(const QJsonObject &request);
    QString onResponeLoginMode(const QJsonObject &request);
    QString onResponeGetUserMode(const QJsonObject &request);
    QString onResponeUpdateUserMode(const QJsonObject &request);
    QString onResponeProjectInfo(const QJsonObject &request);
    QString onResponeUpdateStateChanged(const QJsonObject &request);
    QString onResponeWriteLog(const QJsonObject &request);

    // Playback and output.
    QString onResponePlay(const QJsonObject &request);
    QString onResponePause(const QJsonObject &request);
    QString onResponeStop(const QJsonObject &request);
    QString onResponeNextPage(const QJsonObject &request);
    QString onResponePrevPage(const QJsonObject &request);
    QString onResponeVolume(const QJsonObject &request);
    QString onResponeMute(const QJsonObject &request);
    QString onResponeBlackScreen(const QJsonObject &request);
    QString onResponeGetBlackScreen(const QJsonObject &request);
    QString onResponeUpdateBlackScreen(const QJsonObject &request);
    QString onResponeProgFileSeek(const QJsonObject &request);
    QString onResponeGetProgFilePlayState(const QJsonObject &request);
    QString onResponeSetProgFilePlayState(const QJsonObject &request);
    QString onResponeGetProgFileMute(const QJsonObject &request);
    QString onResponeSetProgFileMute(const QJsonObject &request);
    QString onResponeGetCurSelectFile(const QJsonObject &request);
    QString onResponeSetCurSelectFile(const QJsonObject &request);
    QString onResponeCopyOutPutToEdit(const QJsonObject &request);
    QString onResponeOutPutToEchoWindow(const QJsonObject &request);

    // Program files and the media library.
    // Sends the library reply itself (the stored text, copied once) and returns nothing to send.
    QString onResponeGetMediaLibs(const QJsonObject &request, QWebSocket *socket);
    QString onResponeGetThumbnail(const QJsonObject &request);
    QString onResponeDropFile(const QJsonObject &request);
    QString onResponeDeleteProgFile(const QJsonObject &request);
    QString onResponeFilePositionChanged(const QJsonObject &request);
    QString onResponeClearFileOnCanvas(const QJsonObject &request);
    QString onResponeUpdateProgFileList(const QJsonObject &request);
    QString onResponeLayerAdjust(const QJsonObject &request);
    QString onResponeSetBrowserUrl(const QJsonObject &request);
    QString onResponeGetLotteryState(const QJsonObject &request);
    QString onResponeUpdateLottery(const QJsonObject &request);

    // Pre-plans.
    QString onResponeAddPreplan(const QJsonObject &request);
    QString onResponeUpdatePrePlan(const QJsonObject &request);
    QString onResponePlayPrePlan(const QJsonObject &request);
    QString onResponeIndexInvokePrePlan(const QJsonObject &request);
    QString onResponeGetPrePlanUsingMark(const QJsonObject &request);

    // Canvas view, monitors, screens, texture limit and work mode.
    QString onResponeCanvasScaleChanged(const QJsonObject &request);
    QString onResponeCanvasViewArea(const QJsonObject &request);
    QString onResponeGetViewCanvasInfo(const QJsonObject &request);
    QString onResponeMonitors(const QJsonObject &request);
    QString onResponeUpdateScreenList(const QJsonObject &request);
    QString onResponeGetMaxTexture(const QJsonObject &request);
    QString onResponeGetPretidingMode(const QJsonObject &request);
    QString onResponePretidingModeChanged(const QJsonObject &request);

    // Central control.
    QString onResponeExcuteCentreControlCommand(const QJsonObject &request);
    QString onResponeGetCentreControlPublicConfiger(const QJsonObject &request);
    QString onResponeGetModuleList(const QJsonObject &request);

    // The cloud platform: its own reply form; only a connection that logged in with the
    // configured token is answered.
    QString onResponeCloudPlatformMsg_Login(const QJsonObject &request, QWebSocket *socket);
    QString onResponeCloudPlatformMsg_GetAllFiles(const QJsonObject &request, QWebSocket *socket);
    QString onResponeCloudPlatformMsg_DropFile(const QJsonObject &request, QWebSocket *socket);
    QString onResponeCloudPlatformMsg_DelFileOnPos(const QJsonObject &request, QWebSocket *socket);

private:
    QString m_identificationID;
};
