#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTime>
#include <memory>

#include "base/core/zanydataevent.h"
#include "base/core/zdatapack.h"
#include "zlauncherclient.h"
#include "base/core/zmsgengine.h"

class QProcess;

namespace hoststest {

// Two ends of one real TCP connection on 127.0.0.1.
struct SocketPair
{
    SocketPair();
    ~SocketPair();
    bool ok() const { return near && far; }

    QTcpServer server;
    QTcpSocket *near = nullptr; // the end handed to the code under test
    QTcpSocket *far = nullptr;  // the end the test writes and reads by hand
};

// Collects the payloads of the message ids it subscribes to, in order.
class MessageProbe : public QObject
{
public:
    explicit MessageProbe(std::initializer_list<int> ids);
    ~MessageProbe() override;
    template <class T>
    QList<T> all(int id) const
    {
        QList<T> values;
        for (const auto &entry : received) {
            if (entry.first == id && entry.second.type() == typeid(T))
                values << std::any_cast<T>(entry.second);
        }
        return values;
    }
    int count(int id) const;

    QList<QPair<int, std::any>> received;

protected:
    void customEvent(QEvent *event) override;

private:
    QList<int> m_ids;
};

// Client options for a host of the tests on 127.0.0.1: any free port, quick timers.
ZLauncherClient::Options clientOptions(const QByteArray &key, const QString &program, QList<quint16> peerPorts = {});
// A port nobody listens on just now.
quint16 freePort();
// Starts this test program again in the child role, with the extra environment; false when it
// did not start.
bool startChild(QProcess &child, const QString &role, const QMap<QString, QString> &env,
                const QString &workingFolder = QString());

// A block in the Qt 5.12 data-stream form, written by fill.
QByteArray block(const std::function<void(QDataStream &)> &fill);
// A block framed for the command socket: Base64 and "<<".
QByteArray frame(const QByteArray &block);
// Frames read off the socket until count arrived or the time ran out; each one's decoded block.
QList<QByteArray> readFrames(QTcpSocket *socket, int count, int timeoutMs, QByteArray *rest);

} // namespace hoststest
