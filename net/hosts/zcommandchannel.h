#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QVariant>

#include "zdatapack.h"
#include "zglobal.h"

class QTcpSocket;
class ZConnection;
class ZNetFuture;

// The message layer of one peer connection on its command socket. A frame is a Qt 5.12 data-stream
// block, Base64-encoded and followed by "<<": kind 0 command (id, pack), kind 1 request (request
// id, handler id, pack, poll, wait ms, sent-at) and kind 2 reply (request id, result, sent-at).
// Lives on the network client's thread.
class ZV_EXPORT ZCommandChannel : public QObject
{
    Q_OBJECT

public:
    // Frames past this size close the link.
    static constexpr int MaxFrameBytes = 256 * 1024 * 1024;

    ZCommandChannel(ZConnection *connection, QTcpSocket *socket);
    ~ZCommandChannel() override;

    // Writes a command frame; the peer posts it as message 2520.
    void sendCommand(int id, const ZDataPack &pack);
    // Writes a request frame; a non-null future gets the reply, or Timeout when the socket goes.
    void sendRequest(QSharedPointer<ZNetFuture> future, int handlerId, const ZDataPack &pack, bool poll);
    // Writes a reply frame with the current time as sent-at.
    void sendReply(int requestId, const QVariant &result);
    // Reads the socket and handles every complete frame, in order.
    void onReadyRead();

    // The id the next request takes: 2, 3, ... 999999, 1, 2, ...
    static int nextRequestId();
    // Requests sent and not yet finished.
    int pendingCount() const { return m_pending.size(); }

private:
    void write(const QByteArray &block);
    void handleFrame(const QByteArray &block);
    void handleRequest(QDataStream &stream);
    void handleReply(QDataStream &stream);

    ZConnection *m_connection = nullptr;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_buffer;
    QMap<int, QSharedPointer<ZNetFuture>> m_pending;
};
