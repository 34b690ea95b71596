// OSC input on real UDP sockets of 127.0.0.1 and ::1, its message decoding, the address patterns,
// the address table running actions through the invoker, and its mapping file.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtEndian>
#include <cmath>
#include <limits>

#include "actions/commands/cmdlock.h"
#include "externalfixture.h"
#include "drivers/external/osc/oscmessage.h"
#include "drivers/external/osc/oscval.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "drivers/external/zexternalcontrolinvoker.h"
#include "base/core/zlogmsgmanage.h"
#include "drivers/external/osc/zosc.h"
#include "drivers/external/osc/zoscmanager.h"
#include "model/project/document/zprojectmanager.h"
#include "zvdialoganswer.h"
#include "zvqueuedcommands.h"
#include "zvtestenv.h"

using namespace externaltest;

namespace {

QByteArray padded(const QByteArray &text)
{
    QByteArray bytes = text;
    bytes.append(char(0));
    while (bytes.size() % 4)
        bytes.append(char(0));
    return bytes;
}

QByteArray bigEndianFloat(float value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray bigEndianInt(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A datagram of one message with a float argument.
QByteArray floatMessage(const char *address, float value)
{
    return padded(address) + padded(",f") + bigEndianFloat(value);
}

// The message of a datagram, decoded; fails the test when it does not decode.
OscMessage decoded(const QByteArray &datagram)
{
    OscMessage message;
    EXPECT_TRUE(message.decode(datagram)) << datagram.toHex().constData();
    return message;
}

QList<int> plans(int from, int to)
{
    QList<int> ids;
    for (int n = from; n <= to; ++n)
        ids.append(ECID_NextPlan + n);
    return ids;
}

// The input of the process listening on a free port, routed through the invoker.
class OscInput : public ExternalControlTest
{
protected:
    void SetUp() override
    {
        ExternalControlTest::SetUp();
        static const ZOscManager::Table defaults = ZOscManager::instance()->invokeConfs();
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            ZOscManager::instance()->setInvokeConf(it.key(), it.value());
        ZConfiger::instance()->setConfigValue(QStringLiteral("ZorvanePassword"), QString());
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress(QHostAddress::Any), 0));
        port = probe.localPort();
        probe.close();
        ZConfiger::instance()->setConfigValue(QStringLiteral("OSCInPort"), int(port));
        osc = ZOsc::instance();
        ASSERT_TRUE(osc->open());
        ZExternalControlInvoker::instance()->addDevice(osc);
    }
    void TearDown() override
    {
        osc->close();
        ExternalControlTest::TearDown();
    }
    // Sends the datagrams from one socket of the address, then waits until count messages came
    // through the socket's readiness notifications (the event loop runs, and with it the queued
    // commands).
    bool send(const QList<QByteArray> &datagrams, QSignalSpy &spy, int count,
              const QHostAddress &to = QHostAddress(QHostAddress::LocalHost))
    {
        return write(datagrams, to) && zvtest::waitUntil([&] { return spy.count() >= count; }, 5000);
    }
    // The same, reading through the input's slot without the event loop, so that the commands the
    // actions queued stay queued.
    bool sendAndRead(const QList<QByteArray> &datagrams, QSignalSpy &spy, int count)
    {
        return write(datagrams, QHostAddress(QHostAddress::LocalHost)) && readUntil(spy, count);
    }
    bool readUntil(QSignalSpy &spy, int count)
    {
        QElapsedTimer timer;
        timer.start();
        while (spy.count() < count && timer.elapsed() < 5000) {
            osc->readOSCPackets();
            if (spy.count() < count)
                QThread::msleep(2);
        }
        return spy.count() >= count;
    }
    bool write(const QList<QByteArray> &datagrams, const QHostAddress &to)
    {
        QUdpSocket sender;
        for (const QByteArray &datagram : datagrams) {
            if (sender.writeDatagram(datagram, to, port) != datagram.size())
                return false;
        }
        return true;
    }

    ZOsc *osc = nullptr;
    quint16 port = 0;
};

} // namespace

TEST(OscMessageDecoding, ArgumentsStartAfterThePaddedAddressAndTags)
{
    // "/osc/Black": 10 characters and 2 NULs; the tags at 12, the float at 16
    const QByteArray black = floatMessage("/osc/Black", 1.0f);
    ASSERT_EQ(black.size(), 20);
    EXPECT_EQ(black.mid(12, 2), QByteArray(",f"));
    OscMessage message = decoded(black);
    EXPECT_EQ(message.address, QStringLiteral("/osc/Black"));
    ASSERT_EQ(message.arguments.size(), 1);
    EXPECT_EQ(message.arguments.first().type, 'f');
    EXPECT_EQ(message.arguments.first().value.toFloat(), 1.0f);

    // A four-character address takes eight bytes; every argument kind in one message
    const QByteArray all = padded("/abc") + padded(",ifsb") + bigEndianInt(-7) + bigEndianFloat(2.5f) +
        padded("four") + bigEndianInt(5) + QByteArray("12345\0\0\0", 8);
    message = decoded(all);
    EXPECT_EQ(padded("/abc").size(), 8);
    ASSERT_EQ(message.arguments.size(), 4);
    EXPECT_EQ(message.arguments.at(0).value, QVariant(-7));
    EXPECT_EQ(message.arguments.at(1).value.toFloat(), 2.5f);
    EXPECT_EQ(message.arguments.at(2).value, QVariant(QStringLiteral("four")));
    EXPECT_EQ(message.arguments.at(3).value, QVariant(QByteArray("12345")));
    EXPECT_EQ((QList<int>{message.arguments.at(0).type, message.arguments.at(1).type, message.arguments.at(2).type,
                          message.arguments.at(3).type}),
              (QList<int>{105, 102, 115, 98}));

    // A comma alone: no arguments
    EXPECT_TRUE(decoded(padded("/x") + padded(",")).arguments.isEmpty());
}

TEST(OscMessageDecoding, ValuesTakeTheirPaddedSizes)
{
    const struct
    {
        char tag;
        QByteArray bytes;
        int size;
    } cases[] = {
        {'b', bigEndianInt(0), 4},
        {'b', bigEndianInt(5) + QByteArray(8, 'x'), 12},
        {'b', bigEndianInt(4) + QByteArray(4, 'x'), 8},
        {'s', QByteArray("abcd\0\0\0\0", 8), 8},
        {'s', QByteArray("abc\0", 4), 4},
        {'i', bigEndianInt(1), 4},
        {'f', bigEndianFloat(1), 4},
        // Past the bytes there are: rejected
        {'b', bigEndianInt(5) + QByteArray(5, 'x'), -1},
        {'b', bigEndianInt(-1), -1},
        {'s', QByteArray("abcd", 4), -1},
        {'i', QByteArray(3, '\0'), -1},
    };
    for (const auto &entry : cases) {
        std::unique_ptr<OSCVal> value = OSCVal::create(entry.tag);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->decode(entry.bytes), entry.size) << entry.tag << " " << entry.bytes.toHex().constData();
    }
    EXPECT_FALSE(OSCVal::create('d'));
}

TEST(OscMessageDecoding, BadAddressesTagsAndShortDataAreRejected)
{
    const QByteArray bad[] = {
        padded("osc") + padded(",f") + bigEndianFloat(1),
        QByteArray(),
        padded("/x") + padded(",T"),
        padded("/x") + padded(",fh") + bigEndianFloat(1),
        padded("/x") + padded("f") + bigEndianFloat(1),
        padded("/x"),
        padded("/x") + padded(",ff") + bigEndianFloat(1),
        padded("/x") + padded(",f") + QByteArray(2, '\0'),
    };
    for (const QByteArray &datagram : bad) {
        OscMessage message;
        EXPECT_FALSE(message.decode(datagram)) << datagram.toHex().constData();
    }
}

// Tags with no reader: a final newline (which "$" alone lets through) and every other control
// character, last, first and between readable tags; each is refused whole
TEST(OscMessageDecoding, EveryTagWithoutAReaderIsRefused)
{
    QList<QByteArray> bad = {padded("/x") + padded(",i\n") + bigEndianInt(1),
                             padded("/x") + padded(",\n") + bigEndianInt(1),
                             padded("/x") + padded(",i\r\n") + bigEndianInt(1) + bigEndianInt(1)};
    QList<char> tags;
    for (int c = 1; c < 0x20; ++c)
        tags << char(c);
    tags << char(0x7f) << char(0x80) << char(0xff) << 'd' << 'I';
    for (char tag : tags) {
        const QByteArray two = bigEndianInt(1) + bigEndianInt(2);
        bad << padded("/x") + padded(QByteArray(",i") + tag) + two << padded("/x") + padded(QByteArray(",") + tag + 'i') + two
            << padded("/x") + padded(QByteArray(",") + tag) + two;
    }
    for (const QByteArray &datagram : bad) {
        OscMessage message;
        EXPECT_FALSE(message.decode(datagram)) << datagram.toHex().constData();
        EXPECT_TRUE(message.arguments.isEmpty()) << datagram.toHex().constData();
    }
    // The same messages without the stray character are read
    OscMessage message;
    ASSERT_TRUE(message.decode(padded("/x") + padded(",i") + bigEndianInt(7)));
    ASSERT_EQ(message.arguments.size(), 1);
    EXPECT_EQ(message.arguments.at(0).value.toInt(), 7);
}

TEST(OscMessageDecoding, TheCompactFormRoundTripsAndABrokenOneLosesItsArguments)
{
    OscMessage message;
    message.address = QStringLiteral("/osc/Plan/3");
    message.arguments = {{'f', QVariant(0.25f)}, {'s', QVariant(QStringLiteral("x"))}};
    const QByteArray bytes = message.toByteArray();
    const OscMessage back = OscMessage::fromByteArray(bytes);
    EXPECT_EQ(back.address, message.address);
    ASSERT_EQ(back.arguments.size(), 2);
    EXPECT_EQ(back.arguments.at(0).type, 'f');
    EXPECT_EQ(back.arguments.at(0).value.toFloat(), 0.25f);
    EXPECT_EQ(back.arguments.at(1).value.toString(), QStringLiteral("x"));
    const OscMessage cut = OscMessage::fromByteArray(bytes.left(bytes.size() - 3));
    EXPECT_EQ(cut.address, message.address);
    EXPECT_TRUE(cut.arguments.isEmpty());
}

TEST(OscPatterns, MatchAsTheOscAddressRulesSay)
{
    const struct
    {
        const char *name;
        const char *pattern;
        bool match;
    } cases[] = {
        {"/osc/Black", "/osc/Black", true},
        {"/osc/Black", "/osc/Black*", false},
        {"/osc/Black", "/osc/Blac", false},
        {"/osc/Black", "/osc/*", true},
        {"/osc/Effect/Strobe/switch", "/osc/*/switch", false},
        {"/osc/Effect/Strobe/switch", "/osc/Effect/*/switch", true},
        {"/osc/Plan/7", "/osc/Plan/?", true},
        {"/osc/Plan/17", "/osc/Plan/?", false},
        {"/osc/Plan/2", "/osc/Plan/[1-3]", true},
        {"/osc/Plan/4", "/osc/Plan/[1-3]", false},
        {"/osc/Plan/1", "/osc/Plan/[!1]", false},
        {"/osc/Plan/5", "/osc/Plan/[!12]", true},
        {"/osc/Plan/2", "/osc/Plan/[!12]", false},
        {"/osc/Plan/2", "/osc/Plan/[12]", true},
        {"/osc/Plan/9", "/osc/Plan/[]", true},
        {"/osc/Plan/2", "/osc/Plan/{1,2}", true},
        {"/osc/Plan/12", "/osc/Plan/{1,2}", false},
        {"/osc/Plan/3", "/osc/Plan/{1,2}", false},
        {"/osc/Plan/2", "/osc/Plan/{}", false},
        {"/osc/Plan/PrePlan", "/osc/Plan/{Pre,Next}Plan", true},
        // Unclosed brackets match nothing
        {"/osc/Plan/1", "/osc/Plan/[1", false},
        {"/osc/Plan/1", "/osc/Plan/{1,2", false},
        {"", "/osc", false},
        {"", "", true},
    };
    for (const auto &entry : cases) {
        EXPECT_EQ(oscPatternMatch(QString::fromLatin1(entry.name), QString::fromLatin1(entry.pattern)), entry.match)
            << entry.name << " ~ " << entry.pattern;
    }
}

TEST(OscTable, HoldsTheFiftySixAddressesAndMatchesPatternsAscending)
{
    ZOscManager *manager = ZOscManager::instance();
    const ZOscManager::Table table = manager->invokeConfs();
    ASSERT_EQ(table.size(), 56);
    EXPECT_EQ(manager->invokeConf(ECID_GlobalVolume), (OscInvokeConf{"/osc/play/GlobalVolume", 0, 1, false, 100}));
    EXPECT_EQ(manager->invokeConf(ECID_AutoScaleFrequency),
              (OscInvokeConf{"/osc/Effect/Auto-scale/frequency", 0, 0, true, 50}));
    EXPECT_EQ(manager->invokeConf(ECID_Plan32), (OscInvokeConf{"/osc/Plan/32", 1, 0, true, 100}));
    EXPECT_EQ(manager->invokeConf(99), (OscInvokeConf{"", -1, 0, false, 100}));
    EXPECT_EQ(manager->matchInvokeIds(QStringLiteral("/osc/Plan/?")), plans(1, 9));
    EXPECT_EQ(manager->matchInvokeIds(QStringLiteral("/osc/Plan/[!1]")), plans(2, 9));
    EXPECT_EQ(manager->matchInvokeIds(QStringLiteral("/osc/Plan/{1,2}")), plans(1, 2));
    EXPECT_TRUE(manager->matchInvokeIds(QStringLiteral("/osc/*/switch")).isEmpty());
    EXPECT_EQ(manager->matchInvokeIds(QStringLiteral("/osc/Effect/*/switch")),
              (QList<int>{ECID_StrobeSwitch, ECID_AutoScaleSwitch, ECID_AutoMoveSwitch}));
    EXPECT_EQ(manager->matchInvokeIds(QStringLiteral("/osc/Plan/*")).size(), 36);
    // Ids outside the catalogue are refused
    manager->setInvokeConf(100057, {"/osc/x", 1, 0, false, 100});
    EXPECT_EQ(manager->invokeConfs().size(), 56);
}

TEST(OscTable, ValuesFollowTheActionRuleAndClampToInt)
{
    const struct
    {
        int action;
        int range;
        float x;
        bool runs;
        int value;
    } cases[] = {
        {0, 100, 0.5f, true, 50},  {0, 50, 0.5f, true, 25},   {0, 100, 0.0f, true, 0},
        {0, 100, 1e30f, true, std::numeric_limits<int>::max()},
        {0, 100, -1e30f, true, std::numeric_limits<int>::min()},
        {1, 100, 0.0f, false, 0},  {1, 100, -2.7f, true, -2}, {1, 100, 3.9f, true, 3},
        {2, 100, 0.0f, true, 0},   {2, 100, -0.5f, true, 1},  {3, 100, 1.0f, false, 0},
        {0, 100, std::nanf(""), false, 0}, {1, 100, std::nanf(""), false, 0}, {2, 100, std::nanf(""), false, 0},
    };
    for (const auto &entry : cases) {
        int value = 12345;
        EXPECT_EQ(oscActionValue({"/a", entry.action, 0, false, entry.range}, entry.x, &value), entry.runs)
            << entry.action << " " << entry.x;
        if (entry.runs)
            EXPECT_EQ(value, entry.value) << entry.action << " " << entry.x;
    }
}

TEST_F(OscInput, OnlyWellFormedMessagesAreEmittedAndNoneIsLeftPending)
{
    QSignalSpy spy(osc, &ZExternalControlDevice::controlAction);
    const QByteArray bundle = padded("#bundle") + QByteArray(8, '\0') + bigEndianInt(20) + floatMessage("/osc/Black", 1);
    // A bad datagram ahead of good ones that are already pending
    ASSERT_TRUE(send({bundle, QByteArray("xyz"), padded("/x") + padded(",T"),
                      padded("/x") + padded(",i\n") + bigEndianInt(1), floatMessage("/osc/a", 1),
                      padded("/osc/b") + padded(",")},
                     spy, 2));
    zvtest::waitUntil([] { return false; }, 50);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).value<ECD_Type>(), ECD_Osc);
    EXPECT_FALSE(spy.at(0).at(1).value<ECD_ID>().isValid());
    EXPECT_TRUE(spy.at(0).at(2).toString().isEmpty());
    EXPECT_EQ(spy.at(0).at(3).toInt(), -1);
    EXPECT_EQ(OscMessage::fromByteArray(spy.at(0).at(4).toByteArray()).address, QStringLiteral("/osc/a"));
    const OscMessage empty = OscMessage::fromByteArray(spy.at(1).at(4).toByteArray());
    EXPECT_EQ(empty.address, QStringLiteral("/osc/b"));
    EXPECT_TRUE(empty.arguments.isEmpty());
}

TEST_F(OscInput, ListensOnIPv4AndIPv6AndAHeldPortFailsTheOpen)
{
    QSignalSpy spy(osc, &ZExternalControlDevice::controlAction);
    ASSERT_TRUE(send({floatMessage("/v4", 1)}, spy, 1));
    ASSERT_TRUE(send({floatMessage("/v6", 1)}, spy, 2, QHostAddress(QHostAddress::LocalHostIPv6)));
    EXPECT_EQ(OscMessage::fromByteArray(spy.at(1).at(4).toByteArray()).address, QStringLiteral("/v6"));
    EXPECT_TRUE(osc->isOpened());
    EXPECT_TRUE(osc->close());
    EXPECT_FALSE(osc->isOpened());
    EXPECT_TRUE(osc->close()) << "closing a closed input";

    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress(QHostAddress::AnyIPv4), 0));
    ZConfiger::instance()->setConfigValue(QStringLiteral("OSCInPort"), int(holder.localPort()));
    EXPECT_FALSE(osc->open());
    EXPECT_FALSE(osc->isOpened());
}

TEST_F(OscInput, MessagesRunTheirActionsByModeRangeAndRule)
{
    QSignalSpy spy(osc, &ZExternalControlDevice::controlAction);
    ASSERT_TRUE(sendAndRead({floatMessage("/osc/play/GlobalVolume", 0.5f)}, spy, 1));
    EXPECT_EQ(volumes(), QList<int>{50});
    // Real-mode only
    ZConfiger::instance()->setConfigValue(QStringLiteral("RealMode"), false);
    ASSERT_TRUE(sendAndRead({floatMessage("/osc/play/GlobalVolume", 0.9f), floatMessage("/osc/Black", 1)}, spy, 3));
    EXPECT_EQ(volumes(), QList<int>{50});
    EXPECT_TRUE(blackSwitches().isEmpty());
    ZConfiger::instance()->setConfigValue(QStringLiteral("RealMode"), true);
    ASSERT_TRUE(sendAndRead({floatMessage("/osc/Black", 1)}, spy, 4));
    EXPECT_EQ(blackSwitches(), QList<bool>{true});

    // A trigger of 0 runs nothing, nor a text, an int or a bare address; only a float 1 runs it
    ZCMD::pendingCommands().clear();
    ASSERT_TRUE(sendAndRead({floatMessage("/osc/play/GlobalStop", 0.0f),
                             padded("/osc/play/GlobalStop") + padded(",s") + padded("go"),
                             padded("/osc/play/GlobalStop") + padded(",i") + bigEndianInt(1),
                             padded("/osc/play/GlobalStop") + padded(",")},
                            spy, 8));
    EXPECT_EQ(stageModes(3), 0);
    ASSERT_TRUE(sendAndRead({floatMessage("/osc/play/GlobalStop", 1.0f)}, spy, 9));
    EXPECT_EQ(stageModes(3), 1);

    // Without a project nothing is examined
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    ZCMD::pendingCommands().clear();
    EXPECT_FALSE(ZOscManager::instance()->invoke(decoded(floatMessage("/osc/play/GlobalVolume", 1)).toByteArray()));
    EXPECT_TRUE(volumes().isEmpty());
}

TEST_F(OscInput, AnOscsendMessageRunsItsAction)
{
    QSignalSpy spy(osc, &ZExternalControlDevice::controlAction);
    QProcess oscsend;
    oscsend.start(QStringLiteral("oscsend"),
                  {QStringLiteral("127.0.0.1"), QString::number(port), QStringLiteral("/osc/play/GlobalVolume"),
                   QStringLiteral("f"), QStringLiteral("0.25")});
    ASSERT_TRUE(oscsend.waitForFinished(10000)) << "liblo-tools' oscsend";
    ASSERT_EQ(oscsend.exitCode(), 0);
    ASSERT_TRUE(readUntil(spy, 1));
    EXPECT_EQ(volumes(), QList<int>{25});
}

// The mapping page's own addresses as a desk sends them with a real OSC client (liblo's oscsend):
// only a float first argument acts; an int or no argument runs nothing and the log says why.
TEST_F(OscInput, OscsendMessagesActOnlyWithAFloatFirstArgument)
{
    QSignalSpy spy(osc, &ZExternalControlDevice::controlAction);
    const auto oscsend = [this](const QStringList &message) {
        QProcess process;
        process.start(QStringLiteral("oscsend"), QStringList{QStringLiteral("127.0.0.1"), QString::number(port)} + message);
        return process.waitForFinished(10000) && process.exitCode() == 0;
    };
    const auto logged = [](const QString &part) {
        return zvtest::waitUntil([&] {
            for (const ZLogMsgInfoPtr &entry : ZLogMsgManage::instance()->entries()) {
                if (entry->text.contains(part))
                    return true;
            }
            return false;
        }, 5000);
    };
    const auto locks = [] {
        int count = 0;
        for (const ZCMD::ZCommandPtr &command : pending())
            count += dynamic_cast<CmdImpl::GlobalCtrl::Lock *>(command.data()) != nullptr;
        return count;
    };
    struct Case
    {
        QStringList message;
        int stops, volumes, locks;
    };
    const QString stop = ZOscManager::instance()->invokeConf(ECID_GlobalStop).address;
    const QString lock = ZOscManager::instance()->invokeConf(ECID_GlobalLock).address;
    const QString volume = QStringLiteral("/osc/play/GlobalVolume");
    const QList<Case> cases = {
        {{stop}, 0, 0, 0},
        {{stop, QStringLiteral("i"), QStringLiteral("1")}, 0, 0, 0},
        {{stop, QStringLiteral("s"), QStringLiteral("1")}, 0, 0, 0},
        {{lock}, 0, 0, 0},
        {{lock, QStringLiteral("i"), QStringLiteral("1")}, 0, 0, 0},
        {{volume, QStringLiteral("i"), QStringLiteral("1")}, 0, 0, 0},
        {{volume}, 0, 0, 0},
        {{stop, QStringLiteral("f"), QStringLiteral("1")}, 1, 0, 0},
        {{volume, QStringLiteral("f"), QStringLiteral("1")}, 0, 1, 0},
        {{lock, QStringLiteral("f"), QStringLiteral("1"), QStringLiteral("i"), QStringLiteral("0")}, 0, 0, 1},
    };
    for (const Case &c : cases) {
        ZCMD::pendingCommands().clear();
        const int before = spy.count();
        ASSERT_TRUE(oscsend(c.message)) << "liblo-tools' oscsend";
        ASSERT_TRUE(readUntil(spy, before + 1)) << c.message.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(stageModes(3), c.stops) << c.message.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(volumes().size(), c.volumes) << c.message.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(locks(), c.locks) << c.message.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_TRUE(logged(QStringLiteral("OSC /osc/GlobalLock: not acted on, the first argument must be a float")));
    EXPECT_TRUE(logged(QStringLiteral("OSC /osc/play/GlobalStop 1: ")));
    ASSERT_TRUE(oscsend({QStringLiteral("/osc/nothing/here"), QStringLiteral("f"), QStringLiteral("1")}));
    ASSERT_TRUE(readUntil(spy, spy.count() + 1));
    EXPECT_TRUE(logged(QStringLiteral("OSC /osc/nothing/here 1: no action has this address")));
}

TEST_F(OscInput, WhileLockedOnlyTheLockRunsAndAPasswordUnlockWaitsOutTheReading)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("RT_Locked"), true);
    QSignalSpy spy(osc, &ZExternalControlDevice::controlAction);
    ASSERT_TRUE(sendAndRead({floatMessage("/osc/CallRed", 1), floatMessage("/osc/play/GlobalVolume", 1)}, spy, 2));
    EXPECT_TRUE(pending().isEmpty());
    // No password: the unlock runs at once
    ASSERT_TRUE(sendAndRead({floatMessage("/osc/GlobalLock", 0)}, spy, 3));
    ASSERT_EQ(pending().size(), 1);
    EXPECT_TRUE(dynamic_cast<CmdImpl::GlobalCtrl::Lock *>(pending().first().data()));

    ASSERT_TRUE(zvtest::runQueuedCommands());
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_Locked")));

    // With a password the dialog comes after the message was handled
    config->setConfigValue(QStringLiteral("RT_Locked"), true);
    config->setConfigValue(QStringLiteral("ZorvanePassword"), ZConfiger::passwordHash(QStringLiteral("secret")));
    const QByteArray unlock = decoded(floatMessage("/osc/GlobalLock", 0)).toByteArray();
    EXPECT_TRUE(ZOscManager::instance()->invoke(unlock));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog inside the reading";
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Cancel);
    ASSERT_TRUE(zvtest::waitUntil([&] { return !seen.isEmpty(); }, 5000));
    EXPECT_EQ(seen.first(), QStringLiteral("输入密码"));
    zvtest::waitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
    EXPECT_TRUE(pending().isEmpty()) << "cancelled: still locked";
}

TEST_F(OscInput, TheFileIsOneBase64LineThatReloadsAndForeignEntriesAreSkipped)
{
    ZOscManager *manager = ZOscManager::instance();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("osc"));
    OscInvokeConf stop = manager->invokeConf(ECID_GlobalStop);
    stop.mode = 2;
    manager->setInvokeConf(ECID_GlobalStop, stop);
    ASSERT_TRUE(manager->save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains('\n'));
    bool ok = false;
    const ZDataPack root = ZDataPack::fromBase64(QString::fromLatin1(text), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(root.name(), QStringLiteral("ExternalControlCfg"));
    EXPECT_EQ(root.value(QStringLiteral("device")).toString(), QStringLiteral("OSC"));
    EXPECT_EQ(root.value(QStringLiteral("version")).toString(), QStringLiteral("1.0"));
    ASSERT_EQ(root.childCount(), 56);
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(root.child(i).value(QStringLiteral("invokeID")).toInt(), ECID_GlobalPlay + i) << "ascending";

    stop.mode = 0;
    manager->setInvokeConf(ECID_GlobalStop, stop);
    manager->load(path);
    EXPECT_EQ(manager->invokeConf(ECID_GlobalStop).mode, 2);

    // Another version: nothing; an unknown id and an empty address: skipped one by one
    const auto writePack = [&](const QString &version, const QList<QPair<int, QString>> &items) {
        ZDataPack pack;
        pack.setName(QStringLiteral("ExternalControlCfg"));
        pack.setValue(QStringLiteral("device"), QStringLiteral("OSC"));
        pack.setValue(QStringLiteral("version"), version);
        for (const auto &item : items) {
            ZDataPack child;
            child.setName(QStringLiteral("cfgItem"));
            child.setValue(QStringLiteral("invokeID"), item.first);
            child.setValue(QStringLiteral("address"), item.second);
            child.setValue(QStringLiteral("action"), 1);
            child.setValue(QStringLiteral("mode"), 1);
            pack.appendChild(child);
        }
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(pack.toBase64().toLatin1());
    };
    writePack(QStringLiteral("2.0"), {{ECID_CallRed, QStringLiteral("/red")}});
    manager->load(path);
    EXPECT_EQ(manager->invokeConf(ECID_CallRed).address, QStringLiteral("/osc/CallRed"));
    writePack(QStringLiteral("1.0"), {{100057, QStringLiteral("/far")}, {ECID_CallGreen, QString()},
                                      {ECID_CallRed, QStringLiteral("/red")}});
    manager->load(path);
    EXPECT_EQ(manager->invokeConfs().size(), 56);
    EXPECT_EQ(manager->invokeConf(ECID_CallGreen).address, QStringLiteral("/osc/CallGreen"));
    EXPECT_EQ(manager->invokeConf(ECID_CallRed), (OscInvokeConf{"/red", 1, 1, false, 0})) << "missing fields read 0";
    // A file that cannot be written keeps the old one and says so
    EXPECT_FALSE(manager->save(dir.filePath(QStringLiteral("missing/osc"))));
}

TEST(OscMessageDecoding, ArgumentsAreBoundedAndReadInPlace)
{
    auto ints = [](int count) {
        QByteArray datagram = padded("/osc/n") + padded(',' + QByteArray(count, 'i'));
        for (int i = 0; i < count; ++i)
            datagram += bigEndianInt(i);
        return datagram;
    };
    const OscMessage most = decoded(ints(OscMessage::kMaxArguments));
    ASSERT_EQ(most.arguments.size(), OscMessage::kMaxArguments);
    EXPECT_EQ(most.arguments.last().value.toInt(), OscMessage::kMaxArguments - 1);
    OscMessage message;
    EXPECT_FALSE(message.decode(ints(OscMessage::kMaxArguments + 1)));
    EXPECT_TRUE(message.arguments.isEmpty());
    // A whole datagram of tags (about 13,000 arguments) is refused before any is read
    EXPECT_FALSE(message.decode(ints(13000)));
    // A blob keeps its own bytes after the datagram has gone
    QByteArray blob = padded("/osc/b") + padded(",bs") + bigEndianInt(3) + QByteArray("xyz", 3) + QByteArray(1, '\0')
                      + padded("tail");
    ASSERT_TRUE(message.decode(blob));
    blob.fill('#');
    ASSERT_EQ(message.arguments.size(), 2);
    EXPECT_EQ(message.arguments.at(0).value.toByteArray(), QByteArray("xyz"));
    EXPECT_EQ(message.arguments.at(1).value.toString(), QStringLiteral("tail"));
}

TEST_F(OscInput, OnALockedHostAPatternThatMatchesTheLockRunsNothingElse)
{
    ZConfiger *config = ZConfiger::instance();
    struct Case
    {
        const char *pattern;
        float value;
    };
    const Case cases[] = {
        {"/osc/{GlobalLock,Black}", 1.0f}, {"/osc/*", 1.0f},   {"/osc/*", 0.0f},
        {"/osc/{Black,GlobalLock}", 0.0f}, {"/osc/Global*", 1.0f}, {"/osc/[BG]*", 1.0f},
    };
    int sent = 0;
    QSignalSpy spy(osc, &ZExternalControlDevice::controlAction);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        config->setConfigValue(QStringLiteral("RT_Locked"), true);
        ZCMD::pendingCommands().clear();
        ASSERT_TRUE(sendAndRead({floatMessage(c.pattern, c.value)}, spy, ++sent));
        EXPECT_TRUE(blackSwitches().isEmpty());
        EXPECT_TRUE(volumes().isEmpty());
        EXPECT_EQ(stageModes(3), 0);
        // Only the lock action came through
        for (const ZCMD::ZCommandPtr &command : pending())
            EXPECT_TRUE(dynamic_cast<CmdImpl::GlobalCtrl::Lock *>(command.data())) << typeid(*command).name();
    }
    // Unlocked, the same pattern runs what it matches
    config->setConfigValue(QStringLiteral("RT_Locked"), false);
    ZCMD::pendingCommands().clear();
    ASSERT_TRUE(sendAndRead({floatMessage("/osc/{Black,CallRed}", 1.0f)}, spy, ++sent));
    EXPECT_EQ(blackSwitches(), QList<bool>{true});
}

TEST_F(OscInput, AFloodOfDatagramsIsReadInTurnsOfTheEventLoop)
{
    QSignalSpy spy(osc, &ZExternalControlDevice::controlAction);
    const int count = 150;
    QList<QByteArray> datagrams;
    for (int i = 0; i < count; ++i)
        datagrams << floatMessage("/osc/flood", float(i));
    ASSERT_TRUE(write(datagrams, QHostAddress(QHostAddress::LocalHost)));
    // One turn reads a bounded number of them; the rest come in the next turns
    osc->readOSCPackets();
    EXPECT_EQ(spy.count(), ZOsc::kDatagramsPerTurn);
    EXPECT_TRUE(zvtest::waitUntil([&] { return spy.count() == count; }, 10000)) << spy.count();
    // The socket still signals after the flood: a later datagram is read by the event loop alone
    ASSERT_TRUE(write({floatMessage("/osc/after", 1.0f)}, QHostAddress(QHostAddress::LocalHost)));
    EXPECT_TRUE(zvtest::waitUntil([&] { return spy.count() == count + 1; }, 10000)) << spy.count();
    EXPECT_EQ(osc->droppedCount(), 0);
}
