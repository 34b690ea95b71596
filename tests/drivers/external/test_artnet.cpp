// The Art-Net receiver on a UDP port of 127.0.0.1, fed by a python3 sender, and the invoker that
// routes device messages to the mapping managers.

#include <QLoggingCategory>
#include <QSignalSpy>
#include <thread>

#include "artnetsender.h"
#include "actions/commands/cmdsetvolume.h"
#include "externalfixture.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/dmx/zdmx.h"
#include "drivers/external/zexternalcontrolinvoker.h"
#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"
#include "drivers/external/midi/zmidiin.h"
#include "drivers/external/osc/oscmessage.h"
#include "drivers/external/osc/zosc.h"
#include "drivers/external/osc/zoscmanager.h"
#include "zvtestenv.h"

using namespace externaltest;

namespace {

struct Received
{
    int type;
    bool idValid;
    QString key;
    int value;
    QByteArray data;
};

// The receiver of this process, on a free port.
ZDmx *receiver()
{
    ZDmx *dmx = receiverOnFreePort();
    EXPECT_NE(dmx->boundPort(), 0);
    EXPECT_EQ(dmx->boundPort(), ZDmx::listenPort());
    return dmx;
}

class ArtNetInput : public ExternalControlTest
{
protected:
    void SetUp() override
    {
        ExternalControlTest::SetUp();
        dmx = receiver();
        connection = QObject::connect(dmx, &ZExternalControlDevice::controlAction,
                                      [this](ECD_Type type, ECD_ID id, QString key, int value, QByteArray data) {
                                          received.append({int(type), id.isValid(), key, value, data});
                                      });
    }
    void TearDown() override
    {
        QObject::disconnect(connection);
        ExternalControlTest::TearDown();
    }
    SendResult send(const QList<QByteArray> &datagrams, int listenMs = 150)
    {
        const SendResult result = sendDatagrams(dmx->boundPort(), datagrams, listenMs);
        EXPECT_TRUE(result.ran) << qPrintable(result.error);
        // What arrived is read at the next notification
        zvtest::waitUntil([] { return false; }, 100);
        return result;
    }

    ZDmx *dmx = nullptr;
    QMetaObject::Connection connection;
    QList<Received> received;
};

} // namespace

TEST_F(ArtNetInput, AnArtDmxFrameOfTheUniverseArrivesWithItsChannels)
{
    EXPECT_EQ(dmx->type(), ECD_Dmx);
    EXPECT_TRUE(dmx->isOpened(ECD_ID()));
    const QByteArray channels = frame({{1, 7}, {512, 255}});
    send({artDmx(0x00, channels)});
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].type, 3);
    EXPECT_FALSE(received[0].idValid);
    EXPECT_TRUE(received[0].key.isEmpty());
    EXPECT_EQ(received[0].value, -1);
    EXPECT_EQ(received[0].data, channels);
    // open keeps the bound socket
    EXPECT_TRUE(dmx->open(ECD_ID()));
    EXPECT_EQ(dmx->boundPort(), ZDmx::listenPort());
}

TEST_F(ArtNetInput, ForeignAndMalformedDatagramsAreDroppedAndReadingGoesOn)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("DMXSubNet"), 1);
    ZConfiger::instance()->setConfigValue(QStringLiteral("DMXUniverse"), 2);
    const QByteArray good = frame({{3, 30}});
    QByteArray seventh = artDmx(0x12, good);
    seventh[6] = 'X';
    QByteArray unknown = artDmx(0x12, good);
    unknown[9] = char(0x60);
    const QList<QByteArray> bad = {
        artDmx(0x00, good),                    // another sub-net and universe
        artDmx(0x11, good),                    // another universe
        artDmx(0x12, QByteArray(26, 'a'), 24), // Length says 24, 26 bytes come
        artDmx(0x12, QByteArray(1, 'a')).left(19), // too short
        seventh,                               // not "Art-Net"
        QByteArray("Art-Net"),                 // 7 bytes
        unknown,                               // OpCode 0x6000: logged only
        artPoll(),
    };
    // Each bad datagram before a good one: the good one still arrives
    QList<QByteArray> datagrams;
    for (const QByteArray &datagram : bad)
        datagrams << datagram << artDmx(0x12, good);
    const SendResult result = send(datagrams, 300);
    EXPECT_EQ(received.size(), bad.size());
    for (const Received &message : received)
        EXPECT_EQ(message.data, good);
    EXPECT_EQ(result.replies, 0) << "nothing is ever sent back, ArtPoll included";
}

TEST_F(ArtNetInput, AFrameThroughTheInvokerRunsItsBoundAction)
{
    ExternalControlTest::bindDmx(ECID_GlobalVolume, 1);
    ZExternalControlInvoker *invoker = ZExternalControlInvoker::instance();
    invoker->addDevice(dmx);
    invoker->addDevice(dmx);
    send({artDmx(0, frame({{2, 255}}))});
    QList<int> volumes;
    for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands()) {
        if (auto *volume = dynamic_cast<CmdImpl::GlobalCtrl::SetVolume *>(command.data()))
            volumes.append(volume->volume());
    }
    // Run by the program's command queue: the volume really changes
    if (volumes.isEmpty())
        ASSERT_TRUE(zvtest::waitUntil([] { return ZConfiger::instance()->getConfigInt(QStringLiteral("Volume")) == 100; }, 3000));
    else
        EXPECT_EQ(volumes, QList<int>{100}) << "a device added twice connects once";
}

using DeviceInvoker = ExternalControlTest;

TEST_F(DeviceInvoker, RoutesByTypeAndDropsEmptyMessages)
{
    ZExternalControlInvoker *invoker = ZExternalControlInvoker::instance();
    ZOsc *osc = ZOsc::instance();
    invoker->addDevice(osc);
    invoker->addDevice(osc);
    EXPECT_EQ(invoker->devices().count(osc), 1);
    OscMessage volume;
    volume.address = QStringLiteral("/osc/play/GlobalVolume");
    volume.arguments.append({'f', QVariant(0.5f)});
    osc->emitControlAction(ECD_Osc, ECD_ID(), QString(), -1, volume.toByteArray());
    EXPECT_EQ(volumes(), QList<int>{50}) << "one message, one action";
    for (ECD_Type other : {ECD_MidiOut, ECD_AudioIn, ECD_None})
        osc->emitControlAction(other, ECD_ID(), QString(), -1, volume.toByteArray());
    osc->emitControlAction(ECD_Osc, ECD_ID(), QString(), -1, QByteArray());
    EXPECT_EQ(volumes(), QList<int>{50});
}

TEST_F(DeviceInvoker, MidiFromAWorkerThreadRunsOnTheMainThread)
{
    ZMidiExtrnalControlManager *midi = ZMidiExtrnalControlManager::instance();
    st_MidiInvokeConfStru volume = midi->invokeConf(ECID_GlobalVolume);
    volume.chno = {0, 1, 60};
    midi->setInvokeConf(ECID_GlobalVolume, volume);
    ZExternalControlInvoker::instance()->addDevice(ZMidiIn::instance());
    std::thread worker([] { ZMidiIn::instance()->receiveMessage(0, QByteArray("\x90\x3c\x40", 3)); });
    worker.join();
    // Queued: nothing has run before the main thread's event loop
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());
    ASSERT_TRUE(zvtest::waitUntil(
        [] { return ZConfiger::instance()->getConfigInt(QStringLiteral("Volume")) == 100 || !ZCMD::pendingCommands().isEmpty(); },
        3000));
}

namespace {
QStringList &debugLines()
{
    static QStringList lines;
    return lines;
}
void keepDebugLine(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg && context.category && QByteArray(context.category) == "Zorvane")
        debugLines().append(text);
}
} // namespace

TEST_F(ArtNetInput, AnUnknownOpCodeIsLoggedWithItsSenderAndBytes)
{
    QLoggingCategory::setFilterRules(QStringLiteral("Zorvane.debug=true"));
    debugLines().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepDebugLine);
    QByteArray unknown("Art-Net", 8);
    unknown.append(char(0x00)).append(char(0x60)).append(char(0x00)).append(char(0x0e));
    send({unknown, artDmx(0, frame())});
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QString line;
    for (const QString &text : debugLines()) {
        if (text.startsWith(QStringLiteral(">>Unknown opcode")))
            line = text;
    }
    EXPECT_TRUE(line.startsWith(QStringLiteral(">>Unknown opcode 127.0.0.1:"))) << qPrintable(line);
    EXPECT_TRUE(line.endsWith(QStringLiteral(" - 41 72 74 2d 4e 65 74 00 00 60 00 0e"))) << qPrintable(line);
    EXPECT_EQ(received.size(), 1) << "handling goes on with the next datagram";
}
