#include "drivers/devices/zcctrltcpsender.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "base/core/zorvanecategory.h"

namespace CentralControl {

bool ZCCtrlTcpSender::send(const st_CommandSendStru &command)
{
    QHostAddress address;
    ZCCtrlCommandBytes bytes;
    if (!networkTarget(command, address, bytes))
        return false;
    QTcpSocket socket;
    socket.connectToHost(address, quint16(command.port));
    if (!socket.waitForConnected(StepTimeoutMs)) {
        qCWarning(zorvaneCategory) << "central control: no TCP connection to" << command.address << command.port
                                   << socket.errorString();
        return false;
    }
    const qint64 size = qint64(bytes.size());
    bool whole = socket.write(bytes.data(), size) == size;
    while (whole && socket.bytesToWrite() > 0)
        whole = socket.waitForBytesWritten(StepTimeoutMs);
    if (!whole) {
        qCWarning(zorvaneCategory) << "central control: the command did not go out to" << command.address
                                   << command.port << socket.errorString();
        socket.abort();
        return false;
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(StepTimeoutMs);
    return true;
}

} // namespace CentralControl
