#include "artnetsender.h"

#include <QHostAddress>
#include <QProcess>
#include <QStringList>
#include <QUdpSocket>

#include "drivers/external/dmx/zdmx.h"
#include "zvtestenv.h"

namespace externaltest {

QByteArray artDmx(int subUni, const QByteArray &data, int length)
{
    const int n = length < 0 ? data.size() : length;
    QByteArray datagram("Art-Net", 8);
    datagram.append(char(0x00)).append(char(0x50));
    datagram.append(char(0)).append(char(14));
    datagram.append(char(0)).append(char(0));
    datagram.append(char(subUni)).append(char(0));
    datagram.append(char((n >> 8) & 0xFF)).append(char(n & 0xFF));
    return datagram + data;
}

QByteArray artPoll()
{
    QByteArray datagram("Art-Net", 8);
    datagram.append(char(0x00)).append(char(0x20));
    datagram.append(char(0)).append(char(14)).append(char(0)).append(char(0));
    return datagram;
}

QByteArray frame(const QList<QPair<int, int>> &channels)
{
    QByteArray data(512, '\0');
    for (const auto &channel : channels)
        data[channel.first - 1] = char(channel.second);
    return data;
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

ZDmx *receiverOnFreePort()
{
    static const quint16 port = freeUdpPort();
    ZDmx::setListenPort(port);
    ZDmx *dmx = ZDmx::instance();
    if (dmx->boundPort() != port) {
        dmx->close(ECD_ID());
        dmx->open(ECD_ID());
    }
    return dmx;
}

SendResult sendDatagrams(quint16 port, const QList<QByteArray> &datagrams, int listenMs)
{
    static const char script[] = R"(import socket, sys, time
port = int(sys.argv[1]); wait = float(sys.argv[2]) / 1000.0
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
for h in sys.argv[3:]:
    s.sendto(bytes.fromhex(h), ("127.0.0.1", port))
    time.sleep(0.005)
s.settimeout(0.05)
replies = 0
end = time.time() + wait
while time.time() < end:
    try:
        s.recvfrom(65536)
        replies += 1
    except socket.timeout:
        pass
print(replies)
)";
    QStringList arguments{QStringLiteral("-c"), QString::fromLatin1(script), QString::number(port),
                          QString::number(listenMs)};
    for (const QByteArray &datagram : datagrams)
        arguments << QString::fromLatin1(datagram.toHex());
    QProcess python;
    python.start(QStringLiteral("python3"), arguments);
    SendResult result;
    if (!python.waitForStarted(10000)) {
        result.error = python.errorString();
        return result;
    }
    zvtest::waitUntil([&python] { return python.state() == QProcess::NotRunning; }, 30000);
    result.ran = python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    result.replies = python.readAllStandardOutput().trimmed().toInt();
    result.error = QString::fromLocal8Bit(python.readAllStandardError());
    return result;
}

} // namespace externaltest
