// The console protocol over the UDP console channel on 127.0.0.1: type detection, reassembly of
// hostile bytes, the replies byte for byte, the peer filter, the beacon, and the effect scales.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QNetworkDatagram>
#include <QWidget>
#include <QSignalSpy>
#include <QUdpSocket>
#include <thread>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zlogmsgmanage.h"
#include "drivers/devices/znetcontroldev.h"
#include "drivers/devices/znetdevmanager.h"
#include "base/core/zpowercontrol.h"
#include "model/project/document/zprojectmanager.h"
#include "model/effects/zrendereffectobj.h"
#include "drivers/devices/zserialcontroldev.h"
#include "drivers/devices/zvideoconsolesettings.h"
#include "drivers/devices/zvideoprotocol.h"
#include "zvtestenv.h"

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A frame of group, code and arguments with its sum and CR LF.
QByteArray frame(int group, int code, const QByteArray &args = QByteArray(5, '\0'))
{
    QByteArray f;
    f.append(char(0x14)).append(char(group)).append(char(code));
    const int length = 5 + args.size() + 3;
    f.append(char(length)).append(char(0)).append(args);
    f.append(char(ZVideoProtocol::byteSum(f.constData(), 0, f.size())));
    f.append("\r\n");
    return f;
}

bool logHas(const QString &text)
{
    ZLogMsgManage *log = ZLogMsgManage::instance();
    return log && !log->entries([&](const ZLogMsgInfoPtr &e) { return e->text.contains(text); }).isEmpty();
}

class RecordingPower : public ZPowerControl
{
public:
    bool powerOff(QString *) override
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

// The program's console channel (on a free port) and a console on 127.0.0.2 at that same port.
class ConsoleChannel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZVideoProtocol::resetSharedState();
        manager = ZNetDevManager::instance();
        console = manager->consoleDevice();
        ASSERT_NE(console, nullptr);
        ASSERT_TRUE(console->isBound());
        ASSERT_NE(console->port(), 5000) << "tests run on a free port";
        protocol = qobject_cast<ZVideoProtocol *>(console->protocol());
        ASSERT_NE(protocol, nullptr);
        ASSERT_TRUE(client.bind(QHostAddress(QStringLiteral("127.0.0.2")), quint16(console->port()),
                                QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
        console->setPeer(QHostAddress(QStringLiteral("127.0.0.2")));
    }
    void TearDown() override
    {
        console->setPeer(QHostAddress());
        console->setDeviceType(0, false);
    }

    void send(const QByteArray &bytes, QUdpSocket *from = nullptr)
    {
        QUdpSocket *socket = from ? from : &client;
        ASSERT_EQ(socket->writeDatagram(bytes, QHostAddress(QStringLiteral("127.0.0.1")), quint16(console->port())),
                  bytes.size());
    }
    // The next datagram that is not the beacon; empty when none came in the time.
    QByteArray reply(int timeoutMs = 3000, QUdpSocket *on = nullptr)
    {
        QUdpSocket *socket = on ? on : &client;
        QByteArray data;
        zvtest::waitUntil(
            [&] {
                while (socket->hasPendingDatagrams()) {
                    const QByteArray d = socket->receiveDatagram().data();
                    if (d != ZNetControlDev::announcement()) {
                        data = d;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return data;
    }
    // Feeds the protocol directly, as the socket would, from the console's address.
    void feed(const QByteArray &bytes)
    {
        protocol->parseData(bytes, ZNetControlDev::makePeer(QStringLiteral("127.0.0.2"), quint16(console->port())));
    }

    ZNetDevManager *manager = nullptr;
    ZNetControlDev *console = nullptr;
    ZVideoProtocol *protocol = nullptr;
    QUdpSocket client;
};

} // namespace

TEST_F(ConsoleChannel, TheBeaconReachesThePeerAndOnlyThePeerIsAnswered)
{
    // The beacon: 29 bytes to the peer at the channel's own port, every second
    QByteArray beacon;
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            if (client.hasPendingDatagrams())
                beacon = client.receiveDatagram().data();
            return !beacon.isEmpty();
        },
        3000));
    EXPECT_EQ(beacon, ZNetControlDev::announcement());
    EXPECT_EQ(beacon.size(), 29);

    // The identify of an Orca is answered byte for byte and types the channel
    send(frame(0, 0));
    EXPECT_EQ(reply().toHex(' '), hex("14 00 00 0C 00 11 11 11 11 64 0D 0A").toHex(' '));
    EXPECT_EQ(console->deviceType(), 2);

    // Another address on this machine is heard by nobody, though the datagram is announced
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    QSignalSpy announced(manager, &ZNetDevManager::response);
    send(frame(0, 0), &stranger);
    ASSERT_TRUE(announced.wait(3000));
    EXPECT_EQ(announced.first().at(1).toString(), QStringLiteral("127.0.0.3"));
    send(frame(0, 14));
    EXPECT_EQ(reply().toHex(' '), hex("14 00 0E 0A 00 26 00 52 0D 0A").toHex(' ')) << "the next frame's answer comes first";
    EXPECT_TRUE(stranger.receiveDatagram().data().isEmpty());

    // Without a peer address nobody is heard
    console->setPeer(QHostAddress());
    send(frame(0, 14));
    EXPECT_TRUE(reply(500).isEmpty());
}

TEST_F(ConsoleChannel, ReassemblyTakesSplitFramesAndDropsHostileBytesWithoutLosingTheNext)
{
    // The frame 14 00 0F 0A 00 00 00 2D 0D 0A is accepted (toggles the black output: 0x11)
    const QByteArray toggle = hex("14 00 0F 0A 00 00 00 2D 0D 0A");
    feed(hex("00 ff 13") + toggle.left(2));
    feed(toggle.mid(2, 5));
    feed(toggle.mid(7));
    EXPECT_EQ(reply().toHex(' '), hex("14 00 0F 0A 00 11 00 3E 0D 0A").toHex(' '));
    EXPECT_TRUE(reply(300).isEmpty()) << "dispatched once";

    // A bad sum is logged and answered by nothing
    QByteArray bad = toggle;
    bad[7] = char(0x2E);
    feed(bad);
    EXPECT_TRUE(reply(300).isEmpty());
    EXPECT_TRUE(zvtest::waitUntil([] { return logHas(QStringLiteral("数据校验不对")); }, 3000));

    // Hostile frames: zero, short or too long a length byte, 2000 bytes without CR LF, a CR LF
    // inside the arguments; each is dropped and the next good frame still answers
    const QByteArray fixed = frame(0, 14);
    const QList<QByteArray> hostile = {
        hex("14 00 0E 00 00 00 00 22 0D 0A"),           // length 0
        hex("14 00 0E 04 00 0D 0A"),                    // length below a frame
        hex("14 00 0E FF 00 00 00 21 0D 0A"),           // longer than what came
        QByteArray(1, '\x14') + QByteArray(2000, '\x01'), // no end within the buffer
        hex("14 00 0E 0C 00 0D 0A 00 00 2F 0D 0A"),     // ends early at the inner CR LF
    };
    for (const QByteArray &bytes : hostile) {
        feed(bytes);
        feed(fixed);
        EXPECT_EQ(reply().toHex(' '), hex("14 00 0E 0A 00 26 00 52 0D 0A").toHex(' ')) << bytes.left(12).toHex(' ').constData();
        EXPECT_TRUE(reply(100).isEmpty());
    }
}

TEST_F(ConsoleChannel, OmniIdentifyVersionsAndTheStatusVersionRequest)
{
    // An Omni identify on a device typed Omni sends the hello frame first
    console->setDeviceType(1, false);
    send(frame(0, 0, hex("A0 00 00 00 00")));
    EXPECT_EQ(reply().toHex(' '), hex("14 FF F4 0A 00 00 00 11 0D 0A").toHex(' '));
    EXPECT_EQ(reply().toHex(' '), hex("14 00 00 0C 00 11 11 11 11 64 0D 0A").toHex(' '));
    EXPECT_EQ(console->deviceType(), 1);
    EXPECT_TRUE(zvtest::waitUntil([] { return logHas(QStringLiteral("硬件模块： Omni")); }, 3000));

    // A Pavo identify gives type 3
    send(frame(0, 0, hex("AA 00 00 00 00")));
    EXPECT_FALSE(reply().isEmpty());
    EXPECT_EQ(console->deviceType(), 3);

    // No versions yet: the status asks for them first
    EXPECT_EQ(protocol->firstVersion(), 0);
    protocol->sendStatus();
    EXPECT_EQ(reply().toHex(' '), hex("14 04 00 0A 00 00 00 22 0D 0A").toHex(' '));

    // Group 4 brings the versions (A9 A10, A19 A20); the log names them
    QByteArray args(16, '\0');
    args[4] = 1;
    args[5] = 10;
    args[14] = 2;
    args[15] = 3;
    send(frame(4, 0, args));
    ASSERT_TRUE(zvtest::waitUntil([&] { return protocol->firstVersion() != 0; }, 3000));
    EXPECT_EQ(protocol->firstVersion(), 266);
    EXPECT_EQ(protocol->secondVersion(), 515);
    EXPECT_TRUE(logHas(QStringLiteral("Vega版本:V1.10 V2.3")));
    EXPECT_TRUE(reply(300).isEmpty()) << "group 4 answers nothing";

    // A short frame's missing arguments read 0: the version frame without them clears both
    send(frame(4, 0, QByteArray()));
    ASSERT_TRUE(zvtest::waitUntil([&] { return protocol->firstVersion() == 0; }, 3000));
}

TEST_F(ConsoleChannel, ShutdownIsRefusedUnlessEnabledAndTheListsAreBounded)
{
    RecordingPower power;
    ZVideoConsoleSettings::setPowerControl(&power);
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("ConsoleShutdownEnable"), false);
    send(frame(0, 25, hex("11 11 00 00 00")));
    EXPECT_EQ(reply().mid(5, 2).toHex(), QByteArray("0000"));
    EXPECT_EQ(power.calls, 0);
    config->setConfigValue(QStringLiteral("ConsoleShutdownEnable"), true);
    send(frame(0, 25, hex("11 11 00 00 00")));
    EXPECT_EQ(reply().mid(5, 2).toHex(), QByteArray("aaaa"));
    EXPECT_EQ(power.calls, 1);
    config->setConfigValue(QStringLiteral("ConsoleShutdownEnable"), false);
    ZVideoConsoleSettings::setPowerControl(nullptr);

    // The effect list: one name entry per catalogue row, never past the reply buffer
    const QList<EffectCatalogueEntry> saved = g_EffectStringList;
    g_EffectStringList.clear();
    for (int i = 0; i < 40; ++i)
        g_EffectStringList << EffectCatalogueEntry(i + 1, QString(), QString(60, QChar(0x7279)), QStringLiteral("fx"), {});
    send(frame(3, 0, hex("02 00 00 00 00")));
    const QByteArray list = reply();
    g_EffectStringList = saved;
    ASSERT_GE(list.size(), 12);
    EXPECT_LE(list.size(), ZVideoProtocol::kBufferSize);
    EXPECT_EQ(quint8(list.at(7)), 40);
    const int length = quint8(list.at(3)) + 256 * quint8(list.at(4));
    EXPECT_EQ(length, list.size());
    EXPECT_EQ(quint8(list.at(length - 3)), ZVideoProtocol::byteSum(list.constData(), 0, length - 3));
    // Each entry: index, 0x80, length, 120 GB18030 bytes
    EXPECT_EQ(list.mid(8, 3).toHex(), QByteArray("008078"));
    EXPECT_EQ(list.mid(11, 120), ZVideoProtocol::toLocalBytes(QString(60, QChar(0x7279))));
}

// Records the keys it gets.
class KeyTarget : public QWidget
{
public:
    QList<QPair<int, QEvent::Type>> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << qMakePair(event->key(), event->type()); }
    void keyReleaseEvent(QKeyEvent *event) override { keys << qMakePair(event->key(), event->type()); }
};

TEST_F(ConsoleChannel, KeysReachTheFocusedWidgetOnlyWhenEnabled)
{
    KeyTarget target;
    target.setFocusPolicy(Qt::StrongFocus);
    target.show();
    QApplication::setActiveWindow(&target);
    target.setFocus();
    ASSERT_TRUE(zvtest::waitUntil([&] { return QApplication::focusObject() == &target; }, 3000));
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("ConsoleKeysEnable"), false);
    send(frame(2, 7, hex("21 0A AA 00 00")));
    zvtest::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(target.keys.isEmpty()) << "keys are off by default";

    config->setConfigValue(QStringLiteral("ConsoleKeysEnable"), true);
    send(frame(2, 7, hex("22 0A AA 00 00")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return target.keys.size() >= 2; }, 3000));
    EXPECT_EQ(target.keys.at(0), qMakePair(int(Qt::Key_Up), QEvent::KeyPress));
    EXPECT_EQ(target.keys.at(1), qMakePair(int(Qt::Key_Up), QEvent::KeyRelease));
    // The same sequence again is a repeat: ignored
    send(frame(2, 7, hex("22 0B AA 00 00")));
    zvtest::waitUntil([] { return false; }, 300);
    EXPECT_EQ(target.keys.size(), 2);
    config->setConfigValue(QStringLiteral("ConsoleKeysEnable"), false);
}

TEST_F(ConsoleChannel, StageCommandsWithoutTheirStageAnswerThatNothingWasDone)
{
    // A project is open, but no stage is there to play, pause or stop
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    struct Case
    {
        int code;
        int kind;
    };
    for (const Case &c : {Case{21, 0}, Case{21, 1}, Case{22, 2}, Case{23, 1}, Case{21, 7}}) {
        QByteArray args(5, '\0');
        args[0] = char(c.kind);
        send(frame(0, c.code, args));
        const QByteArray answer = reply();
        ASSERT_GE(answer.size(), 6) << "0/" << c.code << " kind " << c.kind;
        EXPECT_EQ(answer.mid(1, 2), frame(0, c.code).mid(1, 2)) << "the request echoed";
        EXPECT_EQ(quint8(answer.at(5)), 0x10) << "0/" << c.code << " kind " << c.kind;
    }
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
}

TEST(ConsoleNames, NamesGoOutInGb18030CutAtAWholeCharacter)
{
    EXPECT_EQ(ZVideoProtocol::toLocalBytes(QStringLiteral("主KV")).toHex(), QByteArray("d6f74b56"));
    const QByteArray cut = ZVideoProtocol::toLocalBytes(QString(200, QChar(0x4E3B)));
    EXPECT_EQ(cut.size(), 254) << "127 characters of two bytes";
}

TEST(ConsoleTypeDetection, TheDetectorsFindPanelsConsolesAndSplicers)
{
    const struct
    {
        QList<QByteArray> chunks;
        int type;
    } cases[] = {
        {{hex("AA 01 CC 33 C3 3C")}, 7},
        {{hex("AA 00 CC 33 C3 3C")}, 0},
        {{hex("14 00 00 0A 00 AA 00 C8 0D 0A")}, 1},
        {{hex("14 00 00 0A 00 55 00 73 0D 0A")}, 4},
        {{hex("14 00 00 0A 00 88"), hex("00 A6 0D"), hex("0A")}, 5},
        {{hex("14 00 00 0A 00 88 00 A7 0D 0A")}, 0}, // bad sum
        {{hex("14 00 01 0A 00 00 00 1F 0D 0A")}, 0}, // not an identify
        {{hex("E9 01 01 00 00 EB 0D 0A")}, 6},
        {{hex("E9 FF 80 00 00 68 0D 0A")}, 6}, // the sum is taken modulo 256
        {{hex("E9 01 01 EB 0D 0A")}, 0},      // too short for a splicer reply
        {{QByteArray(1, '\x14') + QByteArray(3000, '\x02') + hex("0D 0A")}, 0},
    };
    for (const auto &c : cases) {
        ZSerialControlDev device(QString{});
        int type = 0;
        for (const QByteArray &chunk : c.chunks)
            type = device.detectType(chunk);
        EXPECT_EQ(type, c.type) << c.chunks.first().left(10).toHex(' ').constData();
    }
    EXPECT_TRUE(zvtest::waitUntil([] { return logHas(QStringLiteral("硬件模块： Pavo")); }, 3000));
}

TEST(ConsoleEffectScales, StepsStayInsideTheirRangeAndFullScaleIs4050)
{
    // Type 20 period: console value (5500 - f) / 100, at most 50
    QList<RenderEffectParam> params{RenderEffectParam(QStringLiteral("period"), 500.f)};
    EXPECT_FALSE(ZVideoProtocol::stepParam(20, QStringLiteral("period"), params, +1));
    EXPECT_FLOAT_EQ(params.first().value.toFloat(), 500.f);
    EXPECT_TRUE(ZVideoProtocol::stepParam(20, QStringLiteral("period"), params, -1));
    EXPECT_FLOAT_EQ(params.first().value.toFloat(), 600.f);

    // Type 21 intensity moves by 0.01 between 0 and 1
    QList<RenderEffectParam> intensity{RenderEffectParam(QStringLiteral("intensity"), 0.5f)};
    EXPECT_TRUE(ZVideoProtocol::stepParam(21, QStringLiteral("intensity"), intensity, +1));
    EXPECT_NEAR(intensity.first().value.toFloat(), 0.51f, 1e-5);
    intensity.first().value = 1.f;
    EXPECT_FALSE(ZVideoProtocol::stepParam(21, QStringLiteral("intensity"), intensity, +1));
    EXPECT_FALSE(ZVideoProtocol::stepParam(21, QStringLiteral("missing"), intensity, +1));

    // Absolute values: b = v / 4050, bounded to 0..1; a parameter not in the list is not added
    QList<RenderEffectParam> wave{RenderEffectParam(QStringLiteral("period"), 0.f)};
    ZVideoProtocol::applyConsoleValue(19, wave, 4050);
    EXPECT_FLOAT_EQ(wave.first().value.toFloat(), 100.f);
    ZVideoProtocol::applyConsoleValue(21, wave, 65535);
    EXPECT_FLOAT_EQ(wave.first().value.toFloat(), 500.f);
    ZVideoProtocol::applyConsoleValue(14, wave, 0);
    EXPECT_EQ(wave.size(), 1);
    QList<RenderEffectParam> sides{RenderEffectParam(QStringLiteral("left"), 0.f), RenderEffectParam(QStringLiteral("down"), 0.f)};
    ZVideoProtocol::applyConsoleValue(26, sides, 2025);
    EXPECT_FLOAT_EQ(sides.at(0).value.toFloat(), 0.5f);
    EXPECT_FLOAT_EQ(sides.at(1).value.toFloat(), 0.5f);
    int maximum = 0;
    float step = 0;
    EXPECT_FLOAT_EQ(ZVideoProtocol::toConsoleValue(28, QStringLiteral("borderwidth"), 7.f, maximum, step).toFloat(), 7.f);
    EXPECT_EQ(maximum, 500);
}

TEST(UdpDevices, SendsCheckTheirPortAndRunOnTheMainThreadFromAnyThread)
{
    ZNetDevManager *manager = ZNetDevManager::instance();
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    const int port = receiver.localPort();
    EXPECT_FALSE(manager->send(0, QStringLiteral("127.0.0.1"), "x", 1));
    EXPECT_FALSE(manager->send(70000, QStringLiteral("127.0.0.1"), "x", 1));
    const int before = manager->openCount();

    // From a worker thread: the main thread sends it while the test waits for the result
    std::atomic<int> sent{-1};
    std::thread worker([&] { sent = manager->send(port, QStringLiteral("127.0.0.1"), "ping", 4) ? 1 : 0; });
    EXPECT_TRUE(zvtest::waitUntil([&] { return sent.load() != -1; }, 5000));
    worker.join();
    EXPECT_EQ(sent.load(), 1);
    ASSERT_TRUE(zvtest::waitUntil([&] { return receiver.hasPendingDatagrams(); }, 3000));
    const QNetworkDatagram datagram = receiver.receiveDatagram();
    EXPECT_EQ(datagram.data(), QByteArray("ping"));
    EXPECT_EQ(datagram.senderPort(), port) << "sent from the device bound to that port";
    EXPECT_EQ(manager->openCount(), before + 1);
    EXPECT_EQ(manager->acquireDevice(port, QStringLiteral("127.0.0.9")), manager->findDevice(port));
    EXPECT_TRUE(manager->findDevice(port)->peer().isNull()) << "a second acquire keeps the old peer";
}
