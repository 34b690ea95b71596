#include "hostsfixture.h"

#include <QCoreApplication>
#include <QProcess>

#include "zvgroupmaster.h"
#include "zvfreeport.h"
#include "zvtestenv.h"

namespace hoststest {

SocketPair::SocketPair()
{
    if (!server.listen(QHostAddress::LocalHost, 0))
        return;
    auto *socket = new QTcpSocket;
    socket->connectToHost(QHostAddress::LocalHost, server.serverPort());
    if (!zvtest::waitUntil([&] { return server.hasPendingConnections() && socket->state() == QAbstractSocket::ConnectedState; },
                           5000)) {
        delete socket;
        return;
    }
    near = socket;
    far = server.nextPendingConnection();
    far->setParent(nullptr);
}

SocketPair::~SocketPair()
{
    delete far;
}

ZLauncherClient::Options clientOptions(const QByteArray &key, const QString &program, QList<quint16> peerPorts)
{
    return zvGroupOptions(key, program, peerPorts);
}

quint16 freePort()
{
    return quint16(zvtest::freeLoopbackPort(SOCK_STREAM));
}

bool startChild(QProcess &child, const QString &role, const QMap<QString, QString> &extra, const QString &workingFolder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZV_TEST_CHILD"), role);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        env.insert(it.key(), it.value());
    child.setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        child.setWorkingDirectory(workingFolder);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    return child.waitForStarted(5000);
}

QByteArray block(const std::function<void(QDataStream &)> &fill)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    fill(stream);
    return bytes;
}

QByteArray frame(const QByteArray &bytes)
{
    return bytes.toBase64() + "<<";
}

QList<QByteArray> readFrames(QTcpSocket *socket, int count, int timeoutMs, QByteArray *rest)
{
    QByteArray buffer = rest ? *rest : QByteArray();
    QList<QByteArray> frames;
    auto take = [&]() {
        int end;
        while ((end = buffer.indexOf("<<")) >= 0) {
            frames << QByteArray::fromBase64(buffer.left(end));
            buffer.remove(0, end + 2);
        }
    };
    take();
    zvtest::waitUntil(
        [&] {
            buffer += socket->readAll();
            take();
            return frames.size() >= count;
        },
        timeoutMs);
    if (rest)
        *rest = buffer;
    return frames;
}

} // namespace hoststest
