#include "zwebsocketmsghandler.h"

#include <QJsonDocument>
#include <QWebSocket>
#include <memory>

#include "zlauncherexports.h"
#include "drivers/remote/zremotejson.h"
#include "drivers/remote/zwebsocketmanager.h"

namespace zwebsocketmsghandler {

using Handler = ZWebSocketResponeHandler;
using Operation = ZLauncherWebSocketMsgHandler::Operation;

template <QString (Handler::*Method)(const QJsonObject &)>
Operation plain()
{
    return [](Handler &handler, const QJsonObject &request, QWebSocket *) { return (handler.*Method)(request); };
}

template <QString (Handler::*Method)(const QJsonObject &, QWebSocket *)>
Operation withSocket()
{
    return [](Handler &handler, const QJsonObject &request, QWebSocket *socket) {
        return (handler.*Method)(request, socket);
    };
}

// Requests any accepted connection may send.
bool openToAll(const QString &name)
{
    return name == QLatin1String("ZorvaneMsg_Authentication") || name == QLatin1String("ZorvaneMsg_HeartBeat")
           || name.startsWith(QLatin1String("CloudPlatformMsg_"));
}

} // namespace zwebsocketmsghandler

const QHash<QString, ZLauncherWebSocketMsgHandler::Operation> &ZLauncherWebSocketMsgHandler::table()
{
    using namespace zwebsocketmsghandler;
    static const QHash<QString, Operation> operations{
        {QStringLiteral("ZorvaneMsg_Authentication"), withSocket<&Handler::onResponeAuthentication>()},
        {QStringLiteral("ZorvaneMsg_HeartBeat"), plain<&Handler::onResponeHeartBeat>()},
        {QStringLiteral("ZorvaneMsg_LoginMode"), plain<&Handler::onResponeLoginMode>()},
        {QStringLiteral("ZorvaneMsg_GetUserMode"), plain<&Handler::onResponeGetUserMode>()},
        {QStringLiteral("ZorvaneMsg_UpdateUserMode"), plain<&Handler::onResponeUpdateUserMode>()},
        {QStringLiteral("ZorvaneMsg_ProjectInfo"), plain<&Handler::onResponeProjectInfo>()},
        {QStringLiteral("ZorvaneMsg_UpdateStateChanged"), plain<&Handler::onResponeUpdateStateChanged>()},
        {QStringLiteral("ZorvaneMsg_WriteLog"), plain<&Handler::onResponeWriteLog>()},
        {QStringLiteral("ZorvaneMsg_Play"), plain<&Handler::onResponePlay>()},
        {QStringLiteral("ZorvaneMsg_Pause"), plain<&Handler::onResponePause>()},
        {QStringLiteral("ZorvaneMsg_Stop"), plain<&Handler::onResponeStop>()},
        {QStringLiteral("ZorvaneMsg_NextPage"), plain<&Handler::onResponeNextPage>()},
        {QStringLiteral("ZorvaneMsg_PrevPage"), plain<&Handler::onResponePrevPage>()},
        {QStringLiteral("ZorvaneMsg_Volume"), plain<&Handler::onResponeVolume>()},
        {QStringLiteral("ZorvaneMsg_Mute"), plain<&Handler::onResponeMute>()},
        {QStringLiteral("ZorvaneMsg_BlackScreen"), plain<&Handler::onResponeBlackScreen>()},
        {QStringLiteral("ZorvaneMsg_GetBlackScreen"), plain<&Handler::onResponeGetBlackScreen>()},
        {QStringLiteral("ZorvaneMsg_UpdateBlackScreen"), plain<&Handler::onResponeUpdateBlackScreen>()},
        {QStringLiteral("ZorvaneMsg_ProgFileSeek"), plain<&Handler::onResponeProgFileSeek>()},
        {QStringLiteral("ZorvaneMsg_GetProgFilePlayState"), plain<&Handler::onResponeGetProgFilePlayState>()},
        {QStringLiteral("ZorvaneMsg_SetProgFilePlayState"), plain<&Handler::onResponeSetProgFilePlayState>()},
        {QStringLiteral("ZorvaneMsg_GetProgFileMute"), plain<&Handler::onResponeGetProgFileMute>()},
        {QStringLiteral("ZorvaneMsg_SetProgFileMute"), plain<&Handler::onResponeSetProgFileMute>()},
        {QStringLiteral("ZorvaneMsg_GetCurSelectFile"), plain<&Handler::onResponeGetCurSelectFile>()},
        {QStringLiteral("ZorvaneMsg_SetCurSelectFile"), plain<&Handler::onResponeSetCurSelectFile>()},
        {QStringLiteral("ZorvaneMsg_CopyOutPutToEdit"), plain<&Handler::onResponeCopyOutPutToEdit>()},
        {QStringLiteral("ZorvaneMsg_OutPutToEchoWindow"), plain<&Handler::onResponeOutPutToEchoWindow>()},
        {QStringLiteral("ZorvaneMsg_GetMediaLibs"), withSocket<&Handler::onResponeGetMediaLibs>()},
        {QStringLiteral("ZorvaneMsg_GetThumbnail"), plain<&Handler::onResponeGetThumbnail>()},
        {QStringLiteral("ZorvaneMsg_DropFile"), plain<&Handler::onResponeDropFile>()},
        {QStringLiteral("ZorvaneMsg_DeleteProgFile"), plain<&Handler::onResponeDeleteProgFile>()},
        {QStringLiteral("ZorvaneMsg_FilePositionChanged"), plain<&Handler::onResponeFilePositionChanged>()},
        {QStringLiteral("ZorvaneMsg_ClearFileOnCanvas"), plain<&Handler::onResponeClearFileOnCanvas>()},
        {QStringLiteral("ZorvaneMsg_UpdateProgFileList"), plain<&Handler::onResponeUpdateProgFileList>()},
        {QStringLiteral("ZorvaneMsg_LayerAdjust"), plain<&Handler::onResponeLayerAdjust>()},
        {QStringLiteral("ZorvaneMsg_SetBrowserUrl"), plain<&Handler::onResponeSetBrowserUrl>()},
        {QStringLiteral("ZorvaneMsg_GetLotteryState"), plain<&Handler::onResponeGetLotteryState>()},
        {QStringLiteral("ZorvaneMsg_UpdateLottery"), plain<&Handler::onResponeUpdateLottery>()},
        {QStringLiteral("ZorvaneMsg_AddPreplan"), plain<&Handler::onResponeAddPreplan>()},
        {QStringLiteral("ZorvaneMsg_UpdatePrePlan"), plain<&Handler::onResponeUpdatePrePlan>()},
        {QStringLiteral("ZorvaneMsg_PlayPrePlan"), plain<&Handler::onResponePlayPrePlan>()},
        {QStringLiteral("ZorvaneMsg_IndexInvokePrePlan"), plain<&Handler::onResponeIndexInvokePrePlan>()},
        {QStringLiteral("ZorvaneMsg_GetPrePlanUsingMark"), plain<&Handler::onResponeGetPrePlanUsingMark>()},
        {QStringLiteral("ZorvaneMsg_CanvasScaleChanged"), plain<&Handler::onResponeCanvasScaleChanged>()},
        {QStringLiteral("ZorvaneMsg_CanvasViewArea"), plain<&Handler::onResponeCanvasViewArea>()},
        {QStringLiteral("ZorvaneMsg_GetViewCanvasInfo"), plain<&Handler::onResponeGetViewCanvasInfo>()},
        {QStringLiteral("ZorvaneMsg_Monitors"), plain<&Handler::onResponeMonitors>()},
        {QStringLiteral("ZorvaneMsg_UpdateScreenList"), plain<&Handler::onResponeUpdateScreenList>()},
        {QStringLiteral("ZorvaneMsg_GetMaxTexture"), plain<&Handler::onResponeGetMaxTexture>()},
        {QStringLiteral("ZorvaneMsg_GetPretidingMode"), plain<&Handler::onResponeGetPretidingMode>()},
        {QStringLiteral("ZorvaneMsg_PretidingModeChanged"), plain<&Handler::onResponePretidingModeChanged>()},
        {QStringLiteral("ZorvaneMsg_ExcuteCentreControlCommand"), plain<&Handler::onResponeExcuteCentreControlCommand>()},
        {QStringLiteral("ZorvaneMsg_GetCentreControlPublicConfiger"),
         plain<&Handler::onResponeGetCentreControlPublicConfiger>()},
        {QStringLiteral("ZorvaneMsg_GetModuleList"), plain<&Handler::onResponeGetModuleList>()},
        {QStringLiteral("CloudPlatformMsg_Login"), withSocket<&Handler::onResponeCloudPlatformMsg_Login>()},
        {QStringLiteral("CloudPlatformMsg_GetAllFiles"), withSocket<&Handler::onResponeCloudPlatformMsg_GetAllFiles>()},
        {QStringLiteral("CloudPlatformMsg_DropFile"), withSocket<&Handler::onResponeCloudPlatformMsg_DropFile>()},
        {QStringLiteral("CloudPlatformMsg_DelFileOnPos"), withSocket<&Handler::onResponeCloudPlatformMsg_DelFileOnPos>()},
    };
    return operations;
}

ZLauncherWebSocketMsgHandler::ZLauncherWebSocketMsgHandler() = default;

ZLauncherWebSocketMsgHandler::~ZLauncherWebSocketMsgHandler() = default;

QStringList ZLauncherWebSocketMsgHandler::requestNames()
{
    return table().keys();
}

void ZLauncherWebSocketMsgHandler::onClientGone()
{
    m_handler.setIdentificationID(QString());
}

QString ZLauncherWebSocketMsgHandler::answer(const QString &text, QWebSocket *socket)
{
    zremote::Request read;
    if (!zremote::readRequest(text, &read))
        return QString();
    const QJsonObject &request = read.object;
    const QString &name = read.name;
    const auto operation = table().constFind(name);
    if (operation == table().constEnd())
        return QString();
    if (!zwebsocketmsghandler::openToAll(name) && socket != ZWebSocketManager::instance()->currentClient())
        return QString();
    m_handler.setIdentificationID(read.identification);
    return operation.value()(m_handler, request, socket);
}

void ZLauncherWebSocketMsgHandler::handleMessage(st_WebSocketMsgStru *message)
{
    std::unique_ptr<st_WebSocketMsgStru> owned(message);
    if (!owned || owned->kind != 0 || !owned->socket)
        return;
    QWebSocket *socket = owned->socket;
    const QString reply = answer(owned->text, socket);
    // The request may have dropped its own connection (a seize drops the other one)
    if (!reply.isEmpty() && ZWebSocketManager::instance()->connections().contains(socket)) {
        // A reply of many segments leaves at once: no wait for the tablet's delayed acknowledgement
        // of the one before its last
        if (QAbstractSocket *tcp = zremote::transportOf(socket, ZWebSocketManager::instance()))
            tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->sendTextMessage(reply);
    }
}

void *CreateWebSocketMsgHandler()
{
    return static_cast<IWebSocketMsgHandler *>(new ZLauncherWebSocketMsgHandler);
}
