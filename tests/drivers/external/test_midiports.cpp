// MIDI controllers on real ports: a JACK server on its dummy driver, a controller program of its
// own (RtMidi ports "APC40 pads:pads" and "APC40 mkII:lights") and the program's external control
// started as the main window starts it. The controller's keys run actions and are learnt (from
// RtMidi's thread onto the main thread), its pads get their lights and its mode message, and a
// controller that goes away leaves the port lists.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <memory>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <rtmidi/RtMidi.h>

#include "actions/commands/cmdsetvolume.h"
#include "externalfixture.h"
#include "jackserver.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/dmx/zdmx.h"
#include "drivers/external/zexternalcontrolstartup.h"
#include "drivers/external/midi/zmidiextrnalcontrolmanager.h"
#include "drivers/external/midi/zmidiin.h"
#include "drivers/external/midi/zmidiout.h"
#include "drivers/external/midi/zmiditransport.h"
#include "model/project/timecode/ztimecodemanager.h"
#include "zvtestenv.h"

using namespace externaltest;

namespace {

// Two programs of JACK cannot share a name: the pads' one is named apart
const QString kPads = QStringLiteral("APC40 pads:pads");
const QString kLights = QStringLiteral("APC40 mkII:lights");

// The controller: sends on its pads, records what arrives on its lights.
class Controller
{
public:
    Controller()
        : m_pads(RtMidi::UNIX_JACK, "APC40 pads")
        , m_lights("APC40 mkII", "lights")
    {
        m_pads.openVirtualPort("pads");
    }
    void send(std::vector<unsigned char> message) { m_pads.sendMessage(&message); }
    QList<QByteArray> received() const { return m_lights.messages(); }
    bool waitFor(const QByteArray &message) const { return m_lights.waitFor(message); }
    void clear() { m_lights.clear(); }
    // Both ports gone, as when the controller is unplugged.
    void unplug()
    {
        m_pads.closePort();
        m_lights.close();
    }

private:
    RtMidiOut m_pads;
    zvtest::MidiRecorder m_lights;
};

// The JACK server of the test program, started by the first test that needs it
bool startServer(QString *error)
{
    return zvtest::JackServer::startShared(error);
}

QList<int> pendingVolumes()
{
    QList<int> list;
    for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands()) {
        if (auto *volume = dynamic_cast<CmdImpl::GlobalCtrl::SetVolume *>(command.data()))
            list.append(volume->volume());
    }
    return list;
}

class MidiPorts : public ExternalControlTest
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(startServer(&error)) << qPrintable(error);
        ExternalControlTest::SetUp();
        manager = ZMidiExtrnalControlManager::instance();
    }
    // The program's external control as its main window starts it, with the controller plugged in
    // (or without one: the ports are then not waited for).
    void startProgram(bool withController = true)
    {
        ZDmx::setListenPort(0);
        startExternalControl();
        ZMidiTransport *transport = ZMidiTransport::instance();
        ASSERT_EQ(transport->backend(), ZMidiTransport::JackBackend) << qPrintable(transport->errorText());
        if (!withController)
            return;
        ASSERT_TRUE(zvtest::waitUntil(
            [transport] { return midiInputPorts().contains(kPads) && transport->outputPorts().contains(kLights); },
            5000))
            << qPrintable(midiInputPorts().join(QStringLiteral(", "))) << " / "
            << qPrintable(transport->outputPorts().join(QStringLiteral(", ")));
    }

    ZMidiExtrnalControlManager *manager = nullptr;
};

} // namespace

// First of all: the program starts while no MIDI system runs, and takes the JACK server that
// starts later
TEST(MidiServerLater, AServerStartedAfterTheProgramIsTaken)
{
    zvtest::JackServer::useName();
    ZDmx::setListenPort(0);
    startExternalControl();
    ZMidiTransport *transport = ZMidiTransport::instance();
    EXPECT_EQ(transport->backend(), ZMidiTransport::NoBackend);
    EXPECT_FALSE(transport->errorText().isEmpty());
    QString error;
    ASSERT_TRUE(startServer(&error)) << qPrintable(error);
    Controller controller;
    EXPECT_TRUE(zvtest::waitUntil(
        [transport] {
            return transport->backend() == ZMidiTransport::JackBackend && transport->outputPorts().contains(kLights)
                && midiInputPorts().contains(kPads);
        },
        5000))
        << qPrintable(transport->errorText());
    EXPECT_TRUE(controller.waitFor(QByteArray::fromHex("f047012960000442000000f7")));
}

TEST_F(MidiPorts, AControllerRunsLearnsAndLightsThroughRealPorts)
{
    Controller controller;
    startProgram();
    // The output port opened: the controller of that name is put into its mode
    EXPECT_TRUE(controller.waitFor(QByteArray::fromHex("f047012960000442000000f7")))
        << controller.received().size() << " messages";
    EXPECT_EQ(ZMidiOut::instance()->devices().value(kLights), QStringLiteral("APC40 mkII"));
    // The input's port table lists the pads under their system index, open
    const ECD_ID pads = midiInputId(kPads);
    ASSERT_FALSE(pads.isNull());
    EXPECT_EQ(ZMidiIn::instance()->devices().value(pads.toString()), QStringLiteral("APC40 pads"));
    EXPECT_TRUE(ZMidiIn::instance()->isOpened(pads));
    RtMidiIn lister(RtMidi::UNIX_JACK, "zvtest lister");
    EXPECT_EQ(QString::fromStdString(lister.getPortName(unsigned(pads.toInt()))), kPads) << "RtMidi's port number";

    // Messages leave RtMidi's thread and reach the mapping on the main thread
    // (connected for this test only: the receiver goes with it)
    std::atomic<QThread *> emitter{nullptr};
    QObject receiver;
    QObject::connect(
        ZMidiIn::instance(), &ZExternalControlDevice::controlAction, &receiver,
        [&emitter](ECD_Type, ECD_ID, QString, int, QByteArray) { emitter = QThread::currentThread(); },
        Qt::DirectConnection);
    st_MidiInvokeConfStru volume = manager->invokeConf(ECID_GlobalVolume);
    volume.chno = {1, 1, 7};
    volume.valType = 1;
    manager->setInvokeConf(ECID_GlobalVolume, volume);
    controller.send({0xB0, 0x07, 0x7F});
    // The volume command is queued, then run by the command layer
    EXPECT_TRUE(zvtest::waitUntil(
        [] {
            return pendingVolumes().contains(100)
                || ZConfiger::instance()->getConfigInt(QStringLiteral("Volume")) == 100;
        },
        5000))
        << ZConfiger::instance()->getConfigInt(QStringLiteral("Volume"));
    EXPECT_NE(emitter.load(), nullptr);
    EXPECT_NE(emitter.load(), QThread::currentThread()) << "the port's messages come from RtMidi's thread";
    ZCMD::pendingCommands().clear();

    // Learning: the last of a burst, 40 ms after it, from a timer of the main thread (a timer
    // started on RtMidi's thread would never fire)
    manager->studying = true;
    manager->studyAccepting = true;
    QSignalSpy learnt(manager, &ZMidiExtrnalControlManager::channelStudy);
    controller.send({0x92, 0x24, 0x64});
    controller.send({0xB0, 0x07, 0x00});
    ASSERT_TRUE(learnt.wait(5000));
    zvtest::waitUntil([] { return false; }, 200);
    ASSERT_EQ(learnt.count(), 1);
    const Channel_Midi key = learnt.first().first().value<Channel_Midi>();
    EXPECT_EQ(ZMidiExtrnalControlManager::channelText(key), QStringLiteral("1/CC7"));
    manager->studying = false;
    manager->studyAccepting = false;
    // The volume's own key, learnt, ran nothing
    EXPECT_FALSE(pendingVolumes().contains(0));
    EXPECT_NE(ZConfiger::instance()->getConfigInt(QStringLiteral("Volume")), 0);

    // A pad bound to the mute shows "not muted" (colour 3) on channel 2; moved to a control change,
    // the pad is switched off
    controller.clear();
    st_MidiInvokeConfStru mute = manager->invokeConf(ECID_GlobalMute);
    mute.chno = {0, 2, 61};
    manager->setInvokeConf(ECID_GlobalMute, mute);
    EXPECT_TRUE(controller.waitFor(QByteArray::fromHex("913d03")));
    mute.chno = {1, 2, 61};
    manager->setInvokeConf(ECID_GlobalMute, mute);
    EXPECT_TRUE(controller.waitFor(QByteArray::fromHex("813d00")));
}

TEST_F(MidiPorts, AControllerThatGoesAwayLeavesThePortLists)
{
    auto controller = std::make_unique<Controller>();
    startProgram();
    ZMidiTransport *transport = ZMidiTransport::instance();
    controller->unplug();
    EXPECT_TRUE(zvtest::waitUntil(
        [transport] { return !midiInputPorts().contains(kPads) && !transport->outputPorts().contains(kLights); },
        5000));
    EXPECT_FALSE(ZMidiOut::instance()->devices().contains(kLights));
    // Plugged in again: back on the lists and open
    controller.reset();
    controller = std::make_unique<Controller>();
    EXPECT_TRUE(zvtest::waitUntil([transport] { return transport->outputPorts().contains(kLights); }, 5000));
    EXPECT_TRUE(ZMidiOut::instance()->isOpened(kLights));

    // The ALSA loopback's name gets no lights (they would come back as key presses); another
    // program's input that appears with it does
    RtMidiIn loopback(RtMidi::UNIX_JACK, "Midi Through");
    loopback.openVirtualPort("Port-0");
    RtMidiIn keys(RtMidi::UNIX_JACK, "Keys");
    keys.openVirtualPort("in");
    EXPECT_TRUE(zvtest::waitUntil([transport] { return transport->outputPorts().contains(QStringLiteral("Keys:in")); }, 5000));
    EXPECT_FALSE(transport->outputPorts().contains(QStringLiteral("Midi Through:Port-0")));
}

// MIDI time code from a real port reaches the time-code sequences through the invoker: followed
// while it runs, shown as text, ended by Stop
TEST_F(MidiPorts, TimeCodeFromTheConfiguredPortIsFollowedByTheSequences)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("TimeCodeMode"), 0);
    config->setConfigValue(QStringLiteral("MTCDeviceName"), QStringLiteral("Clock"));
    config->setConfigValue(QStringLiteral("MTCOffset"), 0);
    RtMidiOut clock(RtMidi::UNIX_JACK, "Clock");
    clock.openVirtualPort("mtc");
    RtMidiOut other(RtMidi::UNIX_JACK, "Other");
    other.openVirtualPort("mtc");
    // No controller here: alone in its program, the test waited for its ports in vain
    startProgram(false);
    ASSERT_TRUE(zvtest::waitUntil(
        [] { return midiInputPorts().contains(QStringLiteral("Clock:mtc")) && midiInputPorts().contains(QStringLiteral("Other:mtc")); },
        5000));
    ZTimeCodeManager *sequences = ZTimeCodeManager::instance();
    QSignalSpy texts(sequences, &ZTimeCodeManager::timeCodeStringChanged);
    // 01:02:03:04 at 25 fps from another port: not followed
    std::vector<unsigned char> full{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x04, 0xF7};
    other.sendMessage(&full);
    EXPECT_FALSE(zvtest::waitUntil([sequences] { return sequences->isFollowing(); }, 500));
    clock.sendMessage(&full);
    ASSERT_TRUE(zvtest::waitUntil([sequences] { return sequences->isFollowing(); }, 5000));
    EXPECT_EQ(sequences->currentTimeCode(), (MTCPacket{1, 1, 2, 3, 4}));
    ASSERT_TRUE(zvtest::waitUntil([&texts] { return !texts.isEmpty(); }, 5000));
    EXPECT_EQ(texts.first().at(0).toInt(), 0);
    EXPECT_EQ(texts.first().at(1).toString(), QStringLiteral("01:02:03:160"));
    std::vector<unsigned char> stop{0xFC};
    clock.sendMessage(&stop);
    EXPECT_TRUE(zvtest::waitUntil([sequences] { return !sequences->isFollowing(); }, 5000));
}

// The input's port table on real ports: a port closed there is not heard until it is opened
// again, a new port is opened within the table's refresh, and this program's own output ports are
// not listed (their lights would come back as key presses)
TEST_F(MidiPorts, APortClosedInTheInputTableIsNotHeardUntilOpenedAgain)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("MidiAllChn"), true);
    // The pads of an earlier test gone from the table first: a port of the same name back before
    // a refresh saw it go would be taken for the one still read
    ASSERT_TRUE(zvtest::waitUntil([] { return !midiInputPorts().contains(kPads); }, 5000));
    Controller controller;
    startProgram();
    ZMidiIn *in = ZMidiIn::instance();
    const ECD_ID pads = midiInputId(kPads);
    ASSERT_FALSE(pads.isNull());
    for (const QString &name : midiInputPorts())
        EXPECT_FALSE(name.startsWith(QLatin1String("Zorvane MIDI"))) << qPrintable(name);
    QStringList keys;
    QObject receiver;
    QObject::connect(in, &ZExternalControlDevice::controlAction, &receiver,
                     [&keys](ECD_Type, ECD_ID, QString key, int, QByteArray) { keys << key; });
    QSignalSpy opened(in, &ZExternalControlDevice::deviceOpended);
    QSignalSpy closed(in, &ZExternalControlDevice::deviceClosed);

    // The port listed is opened on the same refresh; the key again each second until heard (a
    // message sent while JACK is still joining the ports can be lost)
    ASSERT_TRUE(zvtest::waitUntil([&] { return in->isOpened(pads); }, 5000)) << qPrintable(in->errorText());
    QElapsedTimer sent;
    ASSERT_TRUE(zvtest::waitUntil(
        [&] {
            if (!sent.isValid() || sent.elapsed() > 1000) {
                controller.send({0x90, 0x3C, 0x64});
                sent.start();
            }
            return keys.contains(QStringLiteral("1/C0"));
        },
        10000))
        << qPrintable(in->errorText()) << " / " << qPrintable(midiInputPorts().join(QStringLiteral(", ")));
    ASSERT_TRUE(in->close(pads));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(in->isOpened(pads));
    EXPECT_TRUE(in->close(pads)) << "closing a closed port";
    EXPECT_EQ(closed.count(), 1);
    keys.clear();
    controller.send({0x90, 0x3D, 0x64});
    // The refreshes of the table leave a closed port closed
    EXPECT_FALSE(zvtest::waitUntil([&] { return keys.contains(QStringLiteral("1/C#0")); }, 500));
    EXPECT_FALSE(in->isOpened(pads));

    ASSERT_TRUE(in->open(pads)) << qPrintable(in->errorText());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(in->open(pads)) << "an open port";
    EXPECT_EQ(opened.count(), 1);
    controller.send({0x90, 0x3E, 0x64});
    EXPECT_TRUE(zvtest::waitUntil([&] { return keys.contains(QStringLiteral("1/D0")); }, 5000));

    // A keyboard plugged in: listed and heard without anything else asked of the program
    RtMidiOut keyboard(RtMidi::UNIX_JACK, "Keyboard");
    keyboard.openVirtualPort("out");
    ASSERT_TRUE(zvtest::waitUntil([] { return midiInputPorts().contains(QStringLiteral("Keyboard:out")); }, 5000));
    EXPECT_TRUE(in->isOpened(midiInputId(QStringLiteral("Keyboard:out"))));
    std::vector<unsigned char> note{0x91, 0x40, 0x10};
    keyboard.sendMessage(&note);
    EXPECT_TRUE(zvtest::waitUntil([&] { return keys.contains(QStringLiteral("2/E0")); }, 5000));
}

TEST_F(MidiPorts, TheProgramOutlivesTheJackServer)
{
#if defined(__SANITIZE_THREAD__)
    // libjack 0.126 closes a client without a shutdown handler (RtMidi sets none) on the client's
    // own thread when its server ends: it cancels that thread and joins it, and the join, a
    // cancellation point, ends the thread inside ThreadSanitizer's pthread_join, which ignores
    // accesses until the join returns; the runtime then ends the program for a thread finished
    // with ignores enabled. Without the checker the thread just ends there.
    GTEST_SKIP() << "libjack ends its client thread inside pthread_join, which ThreadSanitizer cannot follow";
#endif
    // A controller of the test's own: alone in its program the test had waited for ports that only
    // an earlier test's controller had left listed
    Controller controller;
    startProgram();
    if (HasFatalFailure())
        return;
    ZMidiTransport *transport = ZMidiTransport::instance();
    zvtest::JackServer::stopShared();
    // Refreshes against the ended server: the program runs on and the ports leave the lists
    EXPECT_TRUE(zvtest::waitUntil([transport] { return transport->outputPorts().isEmpty(); }, 5000))
        << qPrintable(transport->outputPorts().join(QStringLiteral(", ")));
    zvtest::waitUntil([] { return false; }, 2500);
    EXPECT_TRUE(midiInputPorts().isEmpty());
    manager->sendLight({0, 1, 60}, 5);
}

TEST(MidiPortNames, APortShowsItsClientsName)
{
    EXPECT_EQ(ZMidiTransport::displayName(QStringLiteral("APC40 mkII:APC40 mkII MIDI 1 20:0")), QStringLiteral("APC40 mkII"));
    EXPECT_EQ(ZMidiTransport::displayName(QStringLiteral("system:midi_capture_1")), QStringLiteral("system"));
    EXPECT_EQ(ZMidiTransport::displayName(QStringLiteral("Keys")), QStringLiteral("Keys"));
}

// A server killed without ending (a test program killed at its time-out) keeps its place among
// the eight jackd1 has for the whole machine; the next start that finds no place takes it back
TEST(JackServers, AServerKilledWithoutEndingGivesItsPlaceBack)
{
    const QString name = zvtest::JackServer::name() + QStringLiteral("killed");
    QProcess server;
    server.start(QStringLiteral("jackd"), {QStringLiteral("-n"), name, QStringLiteral("--no-realtime"),
                                            QStringLiteral("-d"), QStringLiteral("dummy")});
    ASSERT_TRUE(server.waitForStarted(10000));
    ASSERT_TRUE(zvtest::waitUntil([&] { return zvtest::JackServer::answers(name); }, 20000));
    EXPECT_FALSE(zvtest::JackServer::deadServers().contains(name));
    server.kill();
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_TRUE(zvtest::JackServer::deadServers().contains(name));
    zvtest::JackServer::reclaimDeadServers();
    EXPECT_FALSE(zvtest::JackServer::deadServers().contains(name));
}

// A server that has started takes a client's virtual port at once: jackd takes clients before its
// driver runs and refuses their ports until then, which a start that only opened a client let
// through to the tests now and then
TEST(JackServers, AStartedServerTakesAVirtualPortAtOnce)
{
    // The shared server has this program's name: ended first, made again by the next test's need
    zvtest::JackServer::stopShared();
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        zvtest::JackServer server;
        QString error;
        ASSERT_TRUE(server.start(&error)) << qPrintable(error);
        // At once, as a client that is quicker than RtMidi's
        jack_status_t status = jack_status_t(0);
        jack_client_t *quick = jack_client_open("quick", jack_options_t(JackNoStartServer | JackServerName), &status,
                                                zvtest::JackServer::name().toLatin1().constData());
        ASSERT_NE(quick, nullptr);
        EXPECT_NE(jack_port_register(quick, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0), nullptr);
        jack_client_close(quick);
        QString refused;
        try {
            RtMidiOut pads(RtMidi::UNIX_JACK, "Pads");
            pads.openVirtualPort("out");
        } catch (const RtMidiError &failure) {
            refused = QString::fromStdString(failure.getMessage());
        }
        EXPECT_TRUE(refused.isEmpty()) << qPrintable(refused);
        server.stop();
    }
}
