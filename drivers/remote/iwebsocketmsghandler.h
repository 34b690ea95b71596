#pragma once

#include <QByteArray>
#include <QString>

class QWebSocket;

// One message a remote-control connection sent.
struct st_WebSocketMsgStru
{
    // 0: a text message.
    quint8 kind = 0;
    // The connection the message came on.
    QWebSocket *socket = nullptr;
    QString text;
    // Empty for a text message.
    QByteArray data;
};

// The decoder of remote-control requests, made by the launcher's "CreateWebSocketMsgHandler".
// Main thread only.
class IWebSocketMsgHandler
{
public:
    virtual ~IWebSocketMsgHandler() = default;
    // Not called by the library.
    virtual void reserved() {}
    // The current client's session ended.
    virtual void onClientGone() = 0;
    // A text message of an accepted connection; the record passes to the handler.
    virtual void handleMessage(st_WebSocketMsgStru *message) = 0;
};

// The launcher's factory of handlers; null when it has none.
using CreateWebSocketMsgHandlerFunc = IWebSocketMsgHandler *(*)();
