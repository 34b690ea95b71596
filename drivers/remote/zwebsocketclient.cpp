#include "drivers/remote/zwebsocketclient.h"

#include <dlfcn.h>

ZWebSocketClient::ZWebSocketClient(QObject *parent) : QObject(parent)
{
    loadHandler();
}

ZWebSocketClient::~ZWebSocketClient()
{
    if (m_handler) {
        m_handler->onClientGone();
        delete m_handler;
    }
}

bool ZWebSocketClient::loadHandler()
{
    if (m_handler)
        return true;
    void *program = ::dlopen(nullptr, RTLD_NOW);
    if (!program)
        return false;
    auto create = reinterpret_cast<CreateWebSocketMsgHandlerFunc>(::dlsym(program, "CreateWebSocketMsgHandler"));
    ::dlclose(program);
    if (create)
        m_handler = create();
    return m_handler != nullptr;
}

void ZWebSocketClient::dispatchText(QWebSocket *socket, const QString &text)
{
    if (!loadHandler())
        return;
    auto *message = new st_WebSocketMsgStru;
    message->kind = 0;
    message->socket = socket;
    message->text = text;
    m_handler->handleMessage(message);
}

void ZWebSocketClient::dispatchBinary(QWebSocket *socket, const QByteArray &data)
{
    Q_UNUSED(socket)
    Q_UNUSED(data)
    loadHandler();
}

void ZWebSocketClient::clientGone()
{
    if (m_handler)
        m_handler->onClientGone();
}
