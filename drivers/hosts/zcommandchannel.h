#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QTime>
#include <QVariant>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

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
    // The most bytes of one encoded frame (Base64 and its delimiter): a buffer that reaches it
    // without a delimiter closes the link. Far above the largest pack a host sends.
    static constexpr int MaxFrameBytes = 64 * 1024 * 1024;
    // The longest wait a polled request may ask for.
    static constexpr int MaxWaitMs = 300000;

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

    // One decoded frame: kind 0 command (id, pack), 1 request (id, handler id, pack, poll, wait
    // capped at MaxWaitMs, sent-at), 2 reply (id, result, sent-at).
    struct Frame
    {
        qint32 kind = -1;
        qint32 id = 0;
        qint32 handlerId = 0;
        QByteArray pack;
        bool poll = false;
        qint32 waitMs = 0;
        QTime sentAt;
        QVariant result;
    };
    // Reads a frame's block; every count in it is checked against the bytes left before anything
    // is allocated. False for a damaged block (*frame then holds what was read, result invalid).
    static bool readFrame(const QByteArray &block, Frame *frame);

    // The id the next request takes: 2, 3, ... 999999, 1, 2, ...
    static int nextRequestId();
    // Requests sent and not yet finished.
    int pendingCount() const { return m_pending.size(); }

private:
    void write(const QByteArray &block);
    void handleFrame(const QByteArray &block);
    void handleRequest(const Frame &frame);
    void handleReply(const Frame &frame);
    // Whether the peer may ask for the handler: negative ids (the link's own requests) always;
    // others need a relationship, the upstream-only ones the peer being this host's upstream.
    bool mayRequest(int handlerId) const;
    // Logs, frees the buffer and closes the link.
    void refuse(const QString &why);

    ZConnection *m_connection = nullptr;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_buffer;
    // Where the next frame starts in the buffer, and where the delimiter search goes on (the
    // bytes before it hold none)
    int m_frameStart = 0;
    int m_scanned = 0;
    QMap<int, QSharedPointer<ZNetFuture>> m_pending;
};
