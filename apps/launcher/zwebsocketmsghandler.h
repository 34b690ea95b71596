#pragma once

#include <QString>

#include "drivers/remote/iwebsocketmsghandler.h"
#include "drivers/remote/zwebsocketresponehandler.h"

// The launcher's decoder of remote-control requests: hands each message to the request registry
// (ZRemoteRequestRegistry, drivers/remote), which picks the handler by the "ZorvaneMsg" name and
// checks who may send it, and sends the reply back on the same connection. The exported handler
// object it owns keeps the session's identification. Main thread.
class ZLauncherWebSocketMsgHandler : public IWebSocketMsgHandler
{
public:
    ZLauncherWebSocketMsgHandler();
    ~ZLauncherWebSocketMsgHandler() override;

    void onClientGone() override;
    void handleMessage(st_WebSocketMsgStru *message) override;
    // The reply to one request text from the socket; empty when nothing is sent.
    QString answer(const QString &text, QWebSocket *socket);

private:
    ZWebSocketResponeHandler m_handler;
};
