// The serial port worker and the serial control device over real pseudo-terminals: the test is
// the outside device on the master end.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>
#include <optional>
#include <thread>

#include "ptypair.h"
#include "drivers/devices/zcomdevmanager.h"
#include "drivers/devices/zdevprotocol.h"
#include "base/core/zlogmsgmanage.h"
#include "drivers/devices/zserialcontroldev.h"
#include "drivers/devices/zserialport.h"
#include "drivers/devices/zvideoprotocol.h"
#include "zvtestenv.h"

namespace {

QByteArray everyByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

bool logHas(const QString &text)
{
    ZLogMsgManage *log = ZLogMsgManage::instance();
    return log && !log->entries([&](const ZLogMsgInfoPtr &e) { return e->text.contains(text); }).isEmpty();
}

// A protocol whose own thread writes through its device without a pause until it is destroyed,
// as the panel's page thread does.
class WritingProtocol : public ZDevProtocol
{
public:
    explicit WritingProtocol(ZControlDev *device) : ZDevProtocol(device)
    {
        m_writer = std::thread([this] {
            while (!m_ending.load()) {
                if (write("\x01", 1, QByteArray()))
                    ++written;
            }
        });
    }
    ~WritingProtocol() override
    {
        m_ending = true;
        m_writer.join();
    }
    void parseData(const QByteArray &, const QByteArray &) override {}

    std::atomic<int> written{0};

private:
    std::atomic<bool> m_ending{false};
    std::thread m_writer;
};

} // namespace

TEST(SerialPortWorker, EveryByteValueCrossesBothWaysAndCloseWritesWhatIsQueued)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isValid());
    // The spy outlives the port, whose destructor stops the worker that reports into it.
    std::optional<QSignalSpy> stateSpy;
    ZSerialPort port;
    QSignalSpy &states = stateSpy.emplace(&port, &ZSerialPort::stateChanged);
    ASSERT_TRUE(port.open(pty.slavePath()));
    EXPECT_EQ(port.state(), ZSerialPort::Opened);
    EXPECT_EQ(pty.outputSpeed(), 115200) << "115200 by default";
    EXPECT_TRUE(port.open(pty.slavePath())) << "the open port again: true at once";

    // Out: every byte value, in one message and unchanged
    const QByteArray bytes = everyByte();
    EXPECT_EQ(port.write(bytes.constData(), bytes.size()), bytes.size());
    EXPECT_EQ(pty.readBytes(bytes.size(), 5000), bytes);

    // In: the chunks together are the bytes sent
    QByteArray received;
    QObject::connect(&port, &ZSerialPort::response, &port, [&](const QByteArray &chunk) { received += chunk; });
    ASSERT_TRUE(pty.write(bytes));
    EXPECT_TRUE(zvtest::waitUntil([&] { return received.size() >= bytes.size(); }, 5000));
    EXPECT_EQ(received, bytes);

    // Close: the queued message still goes out, then the port is closed
    const QByteArray last = QByteArray::fromHex("140000");
    ASSERT_EQ(port.write(last.constData(), last.size()), 3);
    EXPECT_TRUE(port.close());
    EXPECT_EQ(port.state(), ZSerialPort::Closed);
    EXPECT_EQ(pty.readBytes(3, 5000), last);
    EXPECT_EQ(port.write("x", 1), 0) << "nothing is queued on a closed port";
    // The worker sets the state before it sends the notice: the close can return in between
    EXPECT_TRUE(zvtest::waitUntil([&] {
        return !states.isEmpty() && states.last().at(0).value<ZSerialPort::E_SerialPortState>() == ZSerialPort::Closed;
    }, 5000)) << (states.isEmpty() ? -1 : int(states.last().at(0).value<ZSerialPort::E_SerialPortState>()));

    // A port that cannot be opened: state 4, and no retry
    EXPECT_FALSE(port.open(QStringLiteral("/dev/zv-no-such-port")));
    EXPECT_EQ(port.state(), ZSerialPort::OpenFailed);
}

// A request that comes while the worker is ending (right after a close or a failed open) is
// answered by a worker started again, never left pending
TEST(SerialPortWorker, ARequestWhileTheWorkerEndsIsAnswered)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isValid());
    ZSerialPort port;
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(port.open(pty.slavePath())) << round;
        ASSERT_TRUE(port.close()) << round;
        EXPECT_FALSE(port.open(QStringLiteral("/dev/zv-no-such-port"))) << round;
        ASSERT_EQ(port.state(), ZSerialPort::OpenFailed) << round;
        ASSERT_TRUE(port.open(pty.slavePath())) << "after a failed open, round " << round;
        ASSERT_EQ(port.state(), ZSerialPort::Opened) << round;
        ASSERT_TRUE(port.close()) << round;
    }
}

TEST(SerialPortWorker, ASilentLineIsAnErrorOnlyWithTheCheckAndEachPortCountsItsOwn)
{
    PtyPair checked, unchecked;
    ASSERT_TRUE(checked.isValid() && unchecked.isValid());
    // The workers report into the spies from their own threads: the spies outlive the ports,
    // whose destructors stop the workers.
    std::optional<QSignalSpy> watchedSpy, beatSpy, quietSpy;
    ZSerialPort watched, quiet;
    watched.setReadWaitMs(5);
    quiet.setReadWaitMs(5);
    watched.setHeartbeatCheck(true);
    QSignalSpy &watchedStates = watchedSpy.emplace(&watched, &ZSerialPort::stateChanged);
    QSignalSpy &beats = beatSpy.emplace(&watched, &ZSerialPort::heartbeatChanged);
    QSignalSpy &quietStates = quietSpy.emplace(&quiet, &ZSerialPort::stateChanged);
    ASSERT_TRUE(watched.open(checked.slavePath()));
    ASSERT_TRUE(quiet.open(unchecked.slavePath()));

    ASSERT_TRUE(zvtest::waitUntil([&] { return !beats.isEmpty(); }, 10000));
    EXPECT_EQ(beats.first().at(0).toBool(), false);
    QString error;
    for (const QList<QVariant> &signal : qAsConst(watchedStates)) {
        if (signal.at(0).value<ZSerialPort::E_SerialPortState>() == ZSerialPort::CommError)
            error = signal.at(1).toString();
    }
    EXPECT_EQ(error, QStringLiteral("串口%1通讯异常").arg(checked.slavePath()));
    EXPECT_TRUE(zvtest::waitUntil([&] { return logHas(QStringLiteral("串口%1通讯异常").arg(checked.slavePath())); }, 5000));

    // The unchecked port of the same length of silence stays open
    for (const QList<QVariant> &signal : qAsConst(quietStates))
        EXPECT_NE(signal.at(0).value<ZSerialPort::E_SerialPortState>(), ZSerialPort::CommError);
    EXPECT_EQ(quiet.state(), ZSerialPort::Opened);

    // The next bytes bring the line back: a device that talks again sends on (a byte that comes
    // while the silent line's port is opened anew is cleared with its buffers)
    ASSERT_TRUE(zvtest::waitUntil([&] { return watched.state() == ZSerialPort::Opened; }, 5000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return beats.size() >= 2 || !checked.write(QByteArray("\x01", 1)); }, 5000));
    ASSERT_GE(beats.size(), 2);
    EXPECT_EQ(beats.at(1).at(0).toBool(), true);
    EXPECT_TRUE(watched.isAlive());
}

TEST(SerialPortWorker, PortErrorsNameThePortAndOtherErrorsAreIgnored)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isValid());
    ZSerialPort port;
    ASSERT_TRUE(port.open(pty.slavePath()));
    // Collected on this thread: the worker thread's own reports (the reopen) arrive queued
    QObject receiver;
    QList<QPair<ZSerialPort::E_SerialPortState, QString>> states;
    QObject::connect(&port, &ZSerialPort::stateChanged, &receiver,
                     [&states](ZSerialPort::E_SerialPortState state, const QString &error) {
                         states.append({state, error});
                     });
    const struct
    {
        QSerialPort::SerialPortError error;
        const char *text;
    } cases[] = {{QSerialPort::WriteError, "串口%1写错误"},
                 {QSerialPort::ReadError, "串口%1读错误"},
                 {QSerialPort::ResourceError, "串口%1连接异常"}};
    for (const auto &c : cases) {
        states.clear();
        port.onPortError(c.error);
        ASSERT_FALSE(states.isEmpty());
        EXPECT_EQ(states.first().first, ZSerialPort::CommError);
        EXPECT_EQ(states.first().second, QString::fromUtf8(c.text).arg(pty.slavePath()));
        // The worker reopens the port on its next pass
        EXPECT_TRUE(zvtest::waitUntil([&] { return port.state() == ZSerialPort::Opened; }, 5000));
    }
    states.clear();
    port.onPortError(QSerialPort::TimeoutError);
    port.onPortError(QSerialPort::ParityError);
    QCoreApplication::processEvents();
    for (const auto &signal : qAsConst(states))
        EXPECT_NE(signal.first, ZSerialPort::CommError);
}

// The line goes away under the open port (the master end closes, as a pulled cable does): the
// port's own error report, not a call of the handler, brings state 2 with the port's name (a
// terminal that hung up fails its reads: a read during the hang-up gets EIO, a resource error,
// and one after it gets nothing, a read error; which one comes is the kernel's timing).
TEST(SerialPortWorker, ALineThatGoesAwayIsReportedByThePortsOwnError)
{
    auto pty = std::make_unique<PtyPair>();
    ASSERT_TRUE(pty->isValid());
    const QString name = pty->slavePath();
    QObject receiver;
    QList<QPair<ZSerialPort::E_SerialPortState, QString>> states;
    ZSerialPort port;
    QObject::connect(&port, &ZSerialPort::stateChanged, &receiver,
                     [&states](ZSerialPort::E_SerialPortState state, const QString &error) {
                         states.append({state, error});
                     });
    ASSERT_TRUE(port.open(name));
    ASSERT_TRUE(port.write("\x01", 1));
    pty.reset();
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            for (const auto &state : qAsConst(states)) {
                if (state.first == ZSerialPort::CommError)
                    return true;
            }
            return false;
        },
        8000));
    const QStringList reports = {QStringLiteral("串口%1读错误").arg(name),
                                 QStringLiteral("串口%1连接异常").arg(name)};
    QString report;
    for (const auto &state : qAsConst(states)) {
        if (state.first == ZSerialPort::CommError) {
            report = state.second;
            break;
        }
    }
    EXPECT_TRUE(reports.contains(report)) << qPrintable(report);
    EXPECT_TRUE(zvtest::waitUntil([&] { return logHas(report); }, 5000)) << qPrintable(report);
}

// A device that goes while its protocol's thread writes: the protocol's writes end before the port
// is let go, so none reaches a port being deleted.
TEST(SerialControlDevice, AProtocolsWritesEndBeforeThePortGoes)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isValid());
    for (int round = 0; round < 5; ++round) {
        auto *device = new ZSerialControlDev(pty.slavePath());
        ASSERT_TRUE(device->open());
        auto *protocol = new WritingProtocol(device);
        device->setProtocol(protocol);
        ASSERT_TRUE(zvtest::waitUntil([&] { return protocol->written.load() > 0; }, 5000));
        delete device;
        pty.readAvailable();
    }
}

// A console on the master: its identify frame, in three pieces, types the device; the manager then
// attaches the console protocol, which answers the next identify byte for byte.
TEST(SerialControlDevice, AConsoleIdentifiesItselfAndIsAnswered)
{
    PtyPair pty;
    ASSERT_TRUE(pty.isValid());
    ZComDevManager *manager = ZComDevManager::instance();
    QList<QByteArray> announced;
    // Heard while this test runs: the manager outlives it
    QObject listener;
    QObject::connect(manager, &ZComDevManager::response, &listener,
                     [&](const QString &port, const QByteArray &bytes) {
                         if (port == pty.slavePath())
                             announced << bytes;
                     });
    manager->addDevice(pty.slavePath());
    ZSerialControlDev *device = manager->serialDevice(pty.slavePath());
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->deviceState(), 3);
    EXPECT_EQ(device->deviceType(), 0);

    // Orca's identify: 14 00 00 0A 00 00 00 1E 0D 0A
    const QByteArray identify = QByteArray::fromHex("1400000a0000001e0d0a");
    ASSERT_TRUE(pty.write(QByteArray::fromHex("ff00") + identify.left(3)));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !announced.isEmpty(); }, 5000));
    ASSERT_TRUE(pty.write(identify.mid(3, 4)));
    ASSERT_TRUE(pty.write(identify.mid(7)));
    ASSERT_TRUE(zvtest::waitUntil([&] { return device->deviceType() == 2; }, 5000));
    EXPECT_EQ(device->deviceName(), QStringLiteral("视频控台(Orca)"));
    EXPECT_TRUE(device->isAutoType());
    ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ZVideoProtocol *>(device->protocol()) != nullptr; }, 5000));

    // The manager's type probes of the untyped port may still wait on the line
    pty.readAvailable();
    ASSERT_TRUE(pty.write(identify));
    const QByteArray reply = pty.readBytesBesides(12, ZComDevManager::probeFrames(), 5000);
    EXPECT_EQ(reply.toHex(), QByteArray("1400000c0011111111640d0a"));
    EXPECT_TRUE(announced.join().contains(identify)) << "every chunk is announced with the port";

    // Untyping removes the protocol; the bytes go to the detectors again
    device->setDeviceType(0, true);
    ASSERT_TRUE(zvtest::waitUntil([&] { return device->protocol() == nullptr; }, 5000));
    manager->closeAll();
}
