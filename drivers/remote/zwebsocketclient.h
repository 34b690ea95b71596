#pragma once

#include <QObject>

#include "drivers/remote/iwebsocketmsghandler.h"
#include "base/core/zglobal.h"

class QWebSocket;

// Binds the launcher's message handler and hands it the messages of the accepted connections.
// Main thread only.
class ZV_EXPORT ZWebSocketClient : public QObject
{
    Q_OBJECT

public:
    explicit ZWebSocketClient(QObject *parent = nullptr);
    // Tells the handler that the session ends, then deletes it.
    ~ZWebSocketClient() override;

    // Resolves "CreateWebSocketMsgHandler" from the running program when no handler is bound;
    // true when one is bound afterwards.
    bool loadHandler();
    // A text message for the handler; dropped without a handler.
    void dispatchText(QWebSocket *socket, const QString &text);
    // Binary messages never reach the handler.
    void dispatchBinary(QWebSocket *socket, const QByteArray &data);
    // The current client's session ended.
    void clientGone();
    bool hasHandler() const { return m_handler != nullptr; }

private:
    IWebSocketMsgHandler *m_handler = nullptr;
};
