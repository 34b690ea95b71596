#pragma once

#include <QWebSocketServer>

// The remote-control server: plain WebSocket (no TLS) under the name "ZorvanServer".
class ZWebSocketServer : public QWebSocketServer
{
    Q_OBJECT

public:
    explicit ZWebSocketServer(QObject *parent)
        : QWebSocketServer(QStringLiteral("ZorvanServer"), QWebSocketServer::NonSecureMode, parent)
    {
    }
};
