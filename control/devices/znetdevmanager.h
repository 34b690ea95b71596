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
    // Closes and drops every socket (the program ends); a later send makes its socket again.
    void closeAll();
    // Sockets open now.
    int openCount() const;

private:
    ZNetDevManager() = default;

    mutable QMutex m_mutex;
    QHash<int, QUdpSocket *> m_sockets;
};
