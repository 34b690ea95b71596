// Central-control command senders: hexadecimal and text bytes on a serial port (a pseudo-terminal),
// in UDP datagrams and over TCP connections on 127.0.0.1, through the manager's sender map.
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <QUdpSocket>

#include "ptypair.h"
#include "drivers/devices/zcctrlcomsender.h"
#include "drivers/devices/zcctrlnetworksender.h"
#include "drivers/devices/zcctrltcpsender.h"
#include "drivers/devices/zcentralcontrolmanager.h"
#include "drivers/devices/zcomdevmanager.h"
#include "drivers/devices/zserialcontroldev.h"
#include "zvtestenv.h"

using namespace CentralControl;

namespace {

QByteArray hexBytes(const QString &text, bool *ok)
{
    char buffer[ZCCtrlCommandBytes::MaxHexBytes];
    const int n = ZCCtrlCommandBytes::hexToBytes(text, buffer, ZCCtrlCommandBytes::MaxHexBytes);
    *ok = n >= 0;
    return n >= 0 ? QByteArray(buffer, n) : QByteArray();
}

// A receiver on 127.0.0.1 and a free port
struct UdpReceiver
{
    UdpReceiver() { bound = socket.bind(QHostAddress(QHostAddress::LocalHost), 0); }
    // The next datagram, empty when none came in time
    QByteArray next(int timeoutMs = 5000)
    {
        if (!zvtest::waitUntil([&] { return socket.hasPendingDatagrams(); }, timeoutMs))
            return QByteArray();
        return socket.receiveDatagram().data();
    }
    bool nothingWithin(int ms)
    {
        return !zvtest::waitUntil([&] { return socket.hasPendingDatagrams(); }, ms);
    }
    int port() const { return socket.localPort(); }
    QUdpSocket socket;
    bool bound = false;
};

st_CommandSendStru network(int connection, int sendType, const QString &text, int port)
{
    st_CommandSendStru c;
    c.connectionType = connection;
    c.commandSendType = sendType;
    c.address = QStringLiteral("127.0.0.1");
    c.port = port;
    c.commandText = text;
    return c;
}

} // namespace

TEST(CommandBytes, HexadecimalTable)
{
    struct Case
    {
        const char *text;
        bool ok;
        QByteArray bytes;
    } cases[] = {
        {"A1 b2", true, QByteArray::fromHex("a1b2")},
        {"1 2 3", true, QByteArray::fromHex("0123")},
        {"AA\nBB", true, QByteArray::fromHex("aabb")},
        {"0a0B", true, QByteArray::fromHex("0a0b")},
        {"0A 0b", true, QByteArray::fromHex("0a0b")},
        {"5", true, QByteArray::fromHex("05")},
        {"\t ff \r\n 00 ", true, QByteArray::fromHex("ff00")},
        {"a1\u3000b2 \v c", true, QByteArray::fromHex("0a1b2c")},
        {"f f", true, QByteArray::fromHex("ff")},
        {"   ", false, {}},
        {"", false, {}},
        {"G1", false, {}},
        {"0x12", false, {}},
        {"１２", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        const QByteArray bytes = hexBytes(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(bytes, c.bytes);
        // The digits the debug line names are the ones sent
        if (c.ok)
            EXPECT_EQ(QByteArray::fromHex(ZCCtrlCommandBytes::cleanedDigits(QString::fromUtf8(c.text)).toLatin1()), c.bytes);
    }
}

TEST(CommandBytes, TheBufferHoldsAtMost1024Bytes)
{
    bool ok = false;
    EXPECT_EQ(hexBytes(QString(2048, QLatin1Char('7')), &ok).size(), 1024);
    EXPECT_TRUE(ok);
    hexBytes(QString(2049, QLatin1Char('7')), &ok);
    EXPECT_FALSE(ok) << "1025 bytes are refused, not cut";
    ZCCtrlCommandBytes bytes;
    st_CommandSendStru command;
    command.commandText = QString(4000, QLatin1Char('a'));
    EXPECT_FALSE(bytes.encode(command));
    EXPECT_EQ(bytes.size(), 0);
}

TEST(CommandBytes, TextIsItsUtf8AndOtherTypesSendNothing)
{
    ZCCtrlCommandBytes bytes;
    st_CommandSendStru command;
    command.commandSendType = 1;
    command.commandText = QStringLiteral(" AB 开灯\n");
    ASSERT_TRUE(bytes.encode(command));
    EXPECT_EQ(QByteArray(bytes.data(), int(bytes.size())), QStringLiteral(" AB 开灯\n").toUtf8());
    for (int type : {2, 3, -1}) {
        command.commandSendType = type;
        EXPECT_FALSE(bytes.encode(command)) << type;
    }
}

TEST(NetworkSender, UdpCommandsGoOutAsOneDatagram)
{
    UdpReceiver receiver;
    ASSERT_TRUE(receiver.bound);
    ZCentralControlManager *manager = ZCentralControlManager::instance();
    EXPECT_TRUE(manager->sendCommand(network(1, 0, QStringLiteral("A1 b2 3"), receiver.port())));
    EXPECT_EQ(receiver.next(), QByteArray::fromHex("0a1b23")) << "odd length: a 0 in front";
    EXPECT_TRUE(manager->sendCommand(network(1, 0, QStringLiteral("A1 b2 03"), receiver.port())));
    EXPECT_EQ(receiver.next(), QByteArray::fromHex("a1b203"));
    ZCCtrlNetworkSender sender;
    EXPECT_TRUE(sender.send(network(1, 1, QStringLiteral("x"), receiver.port())));
    EXPECT_EQ(receiver.next(), QByteArray("x"));
}

TEST(NetworkSender, RefusedCommandsSendNothing)
{
    UdpReceiver receiver;
    ASSERT_TRUE(receiver.bound);
    ZCCtrlNetworkSender sender;
    struct Case
    {
        const char *what;
        st_CommandSendStru command;
    } cases[] = {
        {"only spaces", network(1, 0, QStringLiteral("   "), receiver.port())},
        {"a non-hex digit", network(1, 0, QStringLiteral("G1"), receiver.port())},
        {"send type 3", network(1, 3, QStringLiteral("01"), receiver.port())},
        {"port wrapped past 65535", network(1, 1, QStringLiteral("x"), receiver.port() + 65536)},
        {"port 0", network(1, 1, QStringLiteral("x"), 0)},
        {"a host name", [&] { auto c = network(1, 1, "x", receiver.port()); c.address = "localhost"; return c; }()},
        {"an IPv6 address", [&] { auto c = network(1, 1, "x", receiver.port()); c.address = "::1"; return c; }()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(sender.send(c.command));
    }
    // A connection type without a sender
    ZCentralControlManager::instance()->sendCommand(network(7, 1, QStringLiteral("x"), receiver.port()));
    EXPECT_TRUE(receiver.nothingWithin(300));
}

// A TCP command: one connection of its own to a listener on 127.0.0.1 carries its bytes and is
// closed; no datagram goes to the same port; a port where nothing listens fails the send.
TEST(TcpSender, ACommandGoesOutOverAConnectionThatIsThenClosed)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress(QHostAddress::LocalHost), 0));
    QUdpSocket datagrams;
    ASSERT_TRUE(datagrams.bind(QHostAddress(QHostAddress::LocalHost), listener.serverPort()));
    ZCentralControlManager *manager = ZCentralControlManager::instance();
    const struct
    {
        int sendType;
        const char *text;
        QByteArray bytes;
    } cases[] = {
        {1, "开 ON", QStringLiteral("开 ON").toUtf8()},
        {0, "A1 b2 3", QByteArray::fromHex("0a1b23")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(manager->sendCommand(network(2, c.sendType, QString::fromUtf8(c.text), listener.serverPort())));
        ASSERT_TRUE(zvtest::waitUntil([&] { return listener.hasPendingConnections(); }, 5000));
        std::unique_ptr<QTcpSocket> peer(listener.nextPendingConnection());
        QByteArray heard;
        EXPECT_TRUE(zvtest::waitUntil([&] {
            heard += peer->readAll();
            return peer->state() == QAbstractSocket::UnconnectedState && peer->bytesAvailable() == 0;
        }, 5000)) << "the connection stayed open";
        EXPECT_EQ(heard, c.bytes);
    }
    EXPECT_FALSE(listener.hasPendingConnections()) << "one connection per command";
    EXPECT_FALSE(datagrams.hasPendingDatagrams()) << "a TCP command went out as a datagram";

    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress(QHostAddress::LocalHost), 0));
    const int closed = probe.serverPort();
    probe.close();
    ZCCtrlTcpSender sender;
    EXPECT_FALSE(sender.send(network(2, 1, QStringLiteral("x"), closed))) << "nothing listens";
    EXPECT_FALSE(sender.send(network(2, 0, QStringLiteral("G1"), listener.serverPort())));
    EXPECT_FALSE(sender.send(network(2, 1, QStringLiteral("x"), 0)));
    auto named = network(2, 1, QStringLiteral("x"), listener.serverPort());
    named.address = QStringLiteral("localhost");
    EXPECT_FALSE(sender.send(named));
    EXPECT_FALSE(listener.hasPendingConnections()) << "a refused command connected";
}

class SerialSenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.isValid());
        manager = ZComDevManager::instance();
        manager->addDevice(pty.slavePath());
        device = manager->serialDevice(pty.slavePath());
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->deviceState(), 3) << "the pty opened as a serial port";
    }
    void TearDown() override { manager->closeAll(); }

    st_CommandSendStru serial(int sendType, const QString &text, int baudRate) const
    {
        st_CommandSendStru c;
        c.connectionType = 0;
        c.commandSendType = sendType;
        c.com = pty.slavePath();
        c.baudRate = baudRate;
        c.commandText = text;
        return c;
    }

    // What the port heard until count bytes besides the manager's type probes came (it greets an
    // untyped port once a second once it has run a second, as in a run of the whole program)
    QByteArray sentBytes(int count) { return pty.readBytesBesides(count, ZComDevManager::probeFrames(), 5000); }

    PtyPair pty;
    ZComDevManager *manager = nullptr;
    ZSerialControlDev *device = nullptr;
};

TEST_F(SerialSenderTest, BytesReachThePortAtTheCommandsBaudRate)
{
    ZCCtrlComSender sender;
    EXPECT_TRUE(sender.send(serial(0, QStringLiteral("A1 b2\n03"), 9600)));
    EXPECT_EQ(sentBytes(3), QByteArray::fromHex("a1b203"));
    EXPECT_EQ(pty.outputSpeed(), 9600);

    // The baud rate is set before every write
    ZCentralControlManager::instance()->sendCommand(serial(1, QStringLiteral("开"), 57600));
    EXPECT_EQ(sentBytes(3), QStringLiteral("开").toUtf8());
    EXPECT_EQ(pty.outputSpeed(), 57600);
    EXPECT_EQ(device->baudRate(), 57600);
}

TEST_F(SerialSenderTest, UnknownPortsAndRefusedTextsSendNothing)
{
    ZCCtrlComSender sender;
    st_CommandSendStru other = serial(0, QStringLiteral("01"), 9600);
    other.com = QStringLiteral("COM1");
    EXPECT_FALSE(sender.send(other)) << "a name the manager does not have";
    other.com = pty.slavePath().mid(5);
    EXPECT_FALSE(sender.send(other)) << "no prefix games: the exact name only";
    EXPECT_FALSE(sender.send(serial(0, QStringLiteral("zz"), 4800)));
    EXPECT_FALSE(sender.send(serial(0, QStringLiteral(" "), 4800)));
    EXPECT_NE(pty.outputSpeed(), 4800) << "a refused command leaves the port alone";
    EXPECT_FALSE(manager->setBaudRate(QStringLiteral("ttyNONE"), 9600));
    // Only the manager's type probes of an untyped port may have come
    const QByteArray heard = pty.readBytesBesides(64, ZComDevManager::probeFrames(), 300);
    EXPECT_TRUE(heard.isEmpty()) << heard.toHex().constData();

    // A closed port takes nothing
    device->close();
    EXPECT_FALSE(sender.send(serial(1, QStringLiteral("x"), 9600)));
}
