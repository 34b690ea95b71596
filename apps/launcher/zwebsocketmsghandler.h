#pragma once

#include <QHash>
#include <QJsonObject>
#include <functional>

#include "drivers/remote/iwebsocketmsghandler.h"
#include "drivers/remote/zwebsocketresponehandler.h"

// The launcher's decoder of remote-control requests: reads each message as one JSON object, picks
// the answering operation by its "ZorvaneMsg" name ("ZorvaneMsg_Play" -> onResponePlay,
// "CloudPlatformMsg_Login" -> onResponeCloudPlatformMsg_Login) and sends the reply back on the
// same connection. A connection that is not the current client is answered only for
// Authentication, HeartBeat and the cloud platform's requests (which check their own login).
// Main thread.
class ZLauncherWebSocketMsgHandler : public IWebSocketMsgHandler
{
public:
    using Operation = std::function<QString(ZWebSocketResponeHandler &, const QJsonObject &, QWebSocket *)>;

    ZLauncherWebSocketMsgHandler();
    ~ZLauncherWebSocketMsgHandler() override;

    void onClientGone() override;
    void handleMessage(st_WebSocketMsgStru *message) override;
    // The reply to one request text from the socket; empty when nothing is sent.
    QString answer(const QString &text, QWebSocket *socket);

    // The message names the table maps.
    static QStringList requestNames();

private:
    static const QHash<QString, Operation> &table();
    ZWebSocketResponeHandler m_handler;
};
