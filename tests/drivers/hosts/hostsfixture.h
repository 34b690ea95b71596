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
#include <tuple>
#include <type_traits>

#include "base/core/zdatapack.h"
#include "apps/launcher/zlauncherclient.h"
#include "base/core/zmessages.h"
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

// Collects the payloads of the message ids it subscribes to, each read in its id's form, in order.
template <int... Ids>
class MessageProbe : public QObject
{
    static_assert(((zmsg::isValue<Ids> && !std::is_pointer_v<zmsg::Payload<Ids>>) && ...),
                  "the probe keeps the values of Value messages");

public:
    MessageProbe() { (ZMsgEngine::instance()->subscribe(this, Ids), ...); }
    ~MessageProbe() override { (ZMsgEngine::instance()->unsubscribe(this, Ids), ...); }
    // The payloads of the id, in order of arrival
    template <int Id>
    QList<zmsg::Payload<Id>> all() const
    {
        return std::get<indexOf<Id>()>(m_payloads);
    }
    int count(int id) const { return ids.count(id); }

    // The ids of the messages, in order of arrival
    QList<int> ids;

protected:
    void customEvent(QEvent *event) override { (take<Ids>(event), ...); }

private:
    template <int Id>
    static constexpr std::size_t indexOf()
    {
        constexpr int subscribed[] = {Ids...};
        std::size_t i = 0;
        while (i < sizeof...(Ids) && subscribed[i] != Id)
            ++i;
        static_assert(((Id == Ids) || ...), "the probe does not subscribe to the id");
        return i;
    }
    template <int Id>
    void take(QEvent *event)
    {
        if (const auto payload = zmsg::read<Id>(event)) {
            std::get<indexOf<Id>()>(m_payloads) << *payload;
            ids << Id;
        }
    }

    std::tuple<QList<zmsg::Payload<Ids>>...> m_payloads;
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
