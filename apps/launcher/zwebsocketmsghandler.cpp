#include "zwebsocketmsghandler.h"

#include <QWebSocket>
#include <memory>

#include "zlauncherexports.h"
#include "drivers/remote/zremotejson.h"
#include "drivers/remote/zremoterequestregistry.h"
#include "drivers/remote/zwebsocketmanager.h"

ZLauncherWebSocketMsgHandler::ZLauncherWebSocketMsgHandler() = default;

ZLauncherWebSocketMsgHandler::~ZLauncherWebSocketMsgHandler() = default;

void ZLauncherWebSocketMsgHandler::onClientGone()
{
    m_handler.setIdentificationID(QString());
}

QString ZLauncherWebSocketMsgHandler::answer(const QString &text, QWebSocket *socket)
{
    return ZRemoteRequestRegistry::instance().answer(m_handler, text, socket);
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
