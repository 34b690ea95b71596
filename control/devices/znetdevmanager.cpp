#include "znetdevmanager.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QUdpSocket>

bool ZNetDevManager::sendData(const int &port, const QString &address, const char *data, const qint64 &count)
{
    QMutexLocker locker(&m_mutex);
    QUdpSocket *&socket = m_sockets[port];
    if (!socket)
        socket = new QUdpSocket(this);
    return socket->writeDatagram(data, count, QHostAddress(address), static_cast<quint16>(port)) == count;
}

void ZNetDevManager::closeAll()
{
    QMutexLocker locker(&m_mutex);
    for (QUdpSocket *socket : qAsConst(m_sockets)) {
        if (socket) {
            socket->close();
            delete socket;
        }
    }
    m_sockets.clear();
}

int ZNetDevManager::openCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_sockets.size();
}
