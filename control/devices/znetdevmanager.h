#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>

#include "zinstance.h"

class QUdpSocket;

// The UDP sending side of the control devices: one socket per destination port, made on first
// use and kept. Never released (its auto-release flag stays clear). Main thread.
class ZV_EXPORT ZNetDevManager : public QObject, public Instance<ZNetDevManager>
{
    Q_OBJECT
    friend class Instance<ZNetDevManager>;

public:
    // The bytes as one datagram to the IPv4 address and port; true when it was written whole.
    bool sendData(const int &port, const QString &address, const char *data, const qint64 &count);

private:
    ZNetDevManager() = default;

    QMutex m_mutex;
    QHash<int, QUdpSocket *> m_sockets;
};
