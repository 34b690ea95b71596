#pragma once

#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP server on 127.0.0.1 answering canned replies by path.
class CannedHttpServer : public QObject
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        // Headers and this many body bytes are sent, then the connection stays silent
        int stallAfter = -1;
        // Content-Length sent in place of the body's own size (-1: the body's size)
        qint64 announced = -1;
    };

    CannedHttpServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }
    bool listening() const { return server.isListening(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    QMap<QString, Reply> routes;
    QStringList requests;
    // Paths that get no answer at all
    QStringList silent;

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &pending = buffers[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QByteArray target = pending.left(pending.indexOf("\r\n")).split(' ').value(1);
        pending.clear();
        requests << QString::fromLatin1(target);
        const QString path = QString::fromLatin1(target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')));
        if (silent.contains(path))
            return;
        const Reply reply = routes.value(path, Reply{404, "missing", -1});
        static const QMap<int, QByteArray> reasons = {{200, "OK"}, {203, "Non-Authoritative Information"},
                                                     {404, "Not Found"}, {500, "Internal Server Error"}};
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasons.value(reply.status, "Status")
                          + "\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                          + QByteArray::number(reply.announced >= 0 ? reply.announced : qint64(reply.body.size())) + "\r\nConnection: close\r\n\r\n";
        if (reply.stallAfter >= 0) {
            socket->write(head + reply.body.left(reply.stallAfter));
            return;
        }
        socket->write(head + reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QMap<QTcpSocket *, QByteArray> buffers;
};

