#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class ZDmx;

namespace externaltest {

// An ArtDmx datagram: "Art-Net\0", OpCode 0x5000, version 14, SubUni, Net 0, the length (the data
// size unless given), then the data.
QByteArray artDmx(int subUni, const QByteArray &data, int length = -1);
// An ArtPoll datagram.
QByteArray artPoll();
// 512 channel values, all zero but the given ones (channel 1 first).
QByteArray frame(const QList<QPair<int, int>> &channels = {});

// A UDP port of 127.0.0.1 that nothing listens on now.
quint16 freeUdpPort();

// The process's Art-Net receiver, listening on one free port of this process: a receiver an
// earlier test made on another port is bound again there.
ZDmx *receiverOnFreePort();

// What the python3 sender saw: whether it ran and the datagrams that came back to its socket.
struct SendResult
{
    bool ran = false;
    int replies = 0;
    QString error;
};
// Sends the datagrams in order from one python3 socket to 127.0.0.1:port, then listens on that
// socket for listenMs; the Qt event loop runs meanwhile.
SendResult sendDatagrams(quint16 port, const QList<QByteArray> &datagrams, int listenMs = 300);

} // namespace externaltest
