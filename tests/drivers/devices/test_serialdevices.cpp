// The serial device manager on its own thread, the display-panel and splicer protocols: frame
// tables, and the manager against real pseudo-terminals where the test is the outside device.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "drivers/devices/omnicomcontroller.h"
#include "ptypair.h"
#include "drivers/devices/zcomdevmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zdevlog.h"
#include "drivers/devices/zdispanelprotocol.h"
#include "base/core/zfileinimanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zreleaselist.h"
#include "drivers/devices/zserialcontroldev.h"
#include "drivers/devices/zspliceprotocol.h"
#include "drivers/devices/zusbdevicemanger.h"
#include "drivers/devices/zvideoprotocol.h"
#include "zvtestenv.h"

namespace {

QByteArray frameBytes(const char *text)
{
    return QByteArray::fromHex(text);
}

// An Omni status report of those hex bytes, closed by their byte sum and CR LF.
QByteArray omniReport(const char *text)
{
    QByteArray report = frameBytes(text);
    quint8 sum = 0;
    for (char c : report)
        sum = quint8(sum + quint8(c));
    return report.append(char(sum)).append("\r\n", 2);
}

// Reads the master until the bytes hold the pattern; what was read stays in *seen.
bool readPtyUntil(PtyPair &pty, QByteArray *seen, const QByteArray &pattern, int timeoutMs = 8000)
{
    return zvtest::waitUntil(
        [&] {
            *seen += pty.readAvailable();
            return seen->contains(pattern);
        },
        timeoutMs);
}

struct SerialFrameCase
{
    const char *what;
    QByteArray frame;
    const char *expected;
};

} // namespace

TEST(SplicerFrames, RequestsAndQueriesCarryTheirSums)
{
    const SerialFrameCase cases[] = {
        {"status query", ZSpliceProtocol::statusFrame(), "e9010100 00eb0d0a"},
        {"mode 1", ZSpliceProtocol::modeFrame(1), "e9011101 00fc0d0a"},
        {"mode 4", ZSpliceProtocol::modeFrame(4), "e9011104 00ff0d0a"},
        {"mode 6 wraps", ZSpliceProtocol::modeFrame(6), "e9011106 00010d0a"},
        {"mode 32", ZSpliceProtocol::modeFrame(32), "e9011120 001b0d0a"},
        {"mode 0 is none", ZSpliceProtocol::modeFrame(0), ""},
        {"mode 33 is none", ZSpliceProtocol::modeFrame(33), ""},
    };
    for (const SerialFrameCase &c : cases)
        EXPECT_EQ(c.frame.toHex(), QByteArray::fromHex(c.expected).toHex()) << c.what;
    EXPECT_EQ(ZSpliceProtocol::portNumber(QStringLiteral("ttyUSB5")), 5);
    EXPECT_EQ(ZSpliceProtocol::portNumber(QStringLiteral("/dev/pts/12")), 12);
    EXPECT_EQ(ZSpliceProtocol::portNumber(QStringLiteral("COMx")), -1);
}

TEST(PanelFrames, CoordinatesRectanglesTextsAndLevels)
{
    const SerialFrameCase cases[] = {
        {"300", ZDispanelProtocol::coordinate(300), "012d"},
        {"255", ZDispanelProtocol::coordinate(255), "0100"},
        {"254", ZDispanelProtocol::coordinate(254), "00fe"},
        {"greeting", ZDispanelProtocol::greetingFrame(), "aa00cc33c33c"},
        {"power on", ZDispanelProtocol::powerFrame(true), "aa7001cc33c33c"},
        {"power off", ZDispanelProtocol::powerFrame(false), "aa7000cc33c33c"},
        {"processor bar background", ZDispanelProtocol::fillFrame(1, QRect(192, 67, 75, 10)),
         "aa71 01 00c0 0043 010c 004d 00c0 0043 cc33c33c"},
        {"label text", ZDispanelProtocol::textFrame(20, 79, ZDispanelProtocol::kLabelAttributes, QStringLiteral("1:")),
         "aa98 0014 004f 00 81 01 ff ff 1f 00 313a cc33c33c"},
        {"resolution text",
         ZDispanelProtocol::textFrame(300, 0, ZDispanelProtocol::kResolutionAttributes, QStringLiteral("8x6")),
         "aa98 012d 0000 00 81 01 07 ff 00 1f 387836 cc33c33c"},
    };
    for (const SerialFrameCase &c : cases)
        EXPECT_EQ(c.frame.toHex(), QByteArray::fromHex(c.expected).toHex()) << c.what;
    EXPECT_EQ(ZDispanelProtocol::textFrame(0, 0, "", QString()).size(), 17);

    const struct { int load, code, bar; } levels[] = {{0, 2, 0}, {69, 2, 51}, {70, 3, 52}, {89, 3, 66},
                                                      {90, 4, 67}, {100, 4, 75}, {130, 4, 75}};
    for (const auto &l : levels) {
        EXPECT_EQ(ZDispanelProtocol::levelCode(l.load), l.code) << l.load;
        EXPECT_EQ(ZDispanelProtocol::barWidth(l.load), l.bar) << l.load;
    }
    EXPECT_EQ(ZDispanelProtocol::uptimeText(25 * 3600), QStringLiteral("01:00:00"));
    EXPECT_EQ(ZDispanelProtocol::uptimeText(3599), QStringLiteral("00:59:59"));
    EXPECT_EQ(ZDispanelProtocol::uptimeText(23 * 3600 + 61), QStringLiteral("23:01:01"));
}

// A page draws the loads only when they changed and the outputs only after a reset.
TEST(PanelPage, UnchangedElementsAreNotRedrawn)
{
    ZDispanelProtocol::Snapshot snapshot;
    snapshot.inputs << QStringLiteral("1920x1080");
    snapshot.outputs << QStringLiteral("1920x1080") << QStringLiteral("3840x2160") << QStringLiteral("800x600");
    ZDispanelProtocol::Cache cache;
    const QList<QByteArray> first = ZDispanelProtocol::pageFrames(3661, 95, 40, snapshot, &cache);
    const QByteArray all = first.join();
    EXPECT_TRUE(all.contains(ZDispanelProtocol::textFrame(20, 79, ZDispanelProtocol::kLabelAttributes,
                                                          QStringLiteral("01:01:01"))));
    EXPECT_TRUE(all.contains(ZDispanelProtocol::fillFrame(4, QRect(192, 67, 71, 10)))) << "95 % is level 4, 71 px";
    EXPECT_TRUE(all.contains(ZDispanelProtocol::fillFrame(2, QRect(192, 90, 30, 10)))) << "40 % is level 2, 30 px";
    EXPECT_TRUE(all.contains(ZDispanelProtocol::fillFrame(5, QRect(47, 153, 73, 14)))) << "active input 1";
    EXPECT_TRUE(all.contains(ZDispanelProtocol::fillFrame(4, QRect(49, 187, 71, 19)))) << "inactive input 2";
    EXPECT_TRUE(all.contains(ZDispanelProtocol::textFrame(235, 166, ZDispanelProtocol::kResolutionAttributes,
                                                          QStringLiteral("3840x2160"))));
    EXPECT_TRUE(all.contains(ZDispanelProtocol::fillFrame(4, QRect(240, 189, 55, 18)))) << "fourth box inactive";
    EXPECT_EQ(cache.cpu, 95);
    EXPECT_EQ(cache.outputs, 3);

    const QList<QByteArray> second = ZDispanelProtocol::pageFrames(3662, 95, 41, snapshot, &cache);
    const QByteArray again = second.join();
    EXPECT_FALSE(again.contains(ZDispanelProtocol::fillFrame(1, QRect(277, 66, 118, 14)))) << "same processor load";
    EXPECT_TRUE(again.contains(ZDispanelProtocol::fillFrame(1, QRect(277, 89, 118, 21)))) << "memory changed";
    EXPECT_FALSE(again.contains(ZDispanelProtocol::fillFrame(5, QRect(160, 142, 55, 18)))) << "outputs cached";
    EXPECT_TRUE(again.contains(ZDispanelProtocol::fillFrame(5, QRect(25, 152, 17, 17)))) << "inputs every page";
    cache.outputs = -1;
    EXPECT_TRUE(ZDispanelProtocol::pageFrames(3663, 95, 41, snapshot, &cache).join().contains(
        ZDispanelProtocol::fillFrame(5, QRect(160, 142, 55, 18))));
}

class SerialManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = ZComDevManager::instance();
        ZConfiger::instance()->setConfigValue(QStringLiteral("ComList"), QString());
        ZFileIniManager::setValue(QStringLiteral("usermode"), 0);
    }
    void TearDown() override
    {
        manager->closeAll();
        // The types a test chose are not the next test's (a later pty of the same number)
        ZConfiger::instance()->setConfigValue(QStringLiteral("ComList"), QString());
    }

    // A device for the pty through the device watcher, as a plugged port arrives.
    ZSerialControlDev *plug(PtyPair &pty)
    {
        // A pty number of an earlier test may still be listed as present
        if (!m_plugged.contains(pty.slavePath()))
            ZUSBDeviceManger::instance()->portRemoved(pty.slavePath());
        m_plugged << pty.slavePath();
        ZUSBDeviceManger::instance()->portArrived(pty.slavePath());
        return manager->serialDevice(pty.slavePath());
    }

    ZComDevManager *manager = nullptr;
    QStringList m_plugged;
};

// Devices and their protocols live on the manager's thread; an untyped port gets both probes each
// second, and the one that answers as a splicer is typed, asked for the stored mode until it
// confirms, and the mode is kept.
TEST_F(SerialManagerTest, UntypedPortsAreProbedAndASplicerIsSwitchedToTheStoredMode)
{
    PtyPair quiet, splicerPort;
    ASSERT_TRUE(quiet.isValid() && splicerPort.isValid());
    ZFileIniManager::setValue(QStringLiteral("usermode"), 4);
    ZSerialControlDev *silent = plug(quiet);
    ZSerialControlDev *device = plug(splicerPort);
    ASSERT_NE(silent, nullptr);
    ASSERT_NE(device, nullptr);
    plug(quiet);
    EXPECT_EQ(manager->devices().size(), 2) << "a port plugged twice has one device";
    ASSERT_NE(manager->deviceThread(), nullptr);
    EXPECT_NE(manager->deviceThread(), QThread::currentThread());
    EXPECT_EQ(device->thread(), manager->deviceThread());

    QByteArray heardQuiet, heardSplicer;
    for (const QByteArray &probe : ZComDevManager::probeFrames()) {
        EXPECT_TRUE(readPtyUntil(quiet, &heardQuiet, probe)) << probe.toHex().constData();
        EXPECT_TRUE(readPtyUntil(splicerPort, &heardSplicer, probe)) << probe.toHex().constData();
    }

    // The status reply, split over two chunks, types the port
    const QByteArray status = ZSpliceProtocol::statusFrame();
    ASSERT_TRUE(splicerPort.write(status.left(3)));
    ASSERT_TRUE(splicerPort.write(status.mid(3)));
    ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ZSpliceProtocol *>(device->protocol()) != nullptr; }, 8000));
    auto *splicer = qobject_cast<ZSpliceProtocol *>(device->protocol());
    EXPECT_EQ(device->deviceType(), 6);
    EXPECT_EQ(splicer->thread(), manager->deviceThread());
    EXPECT_EQ(splicer->currentMode(), 4) << "usermode 4 asks for mode index 3, number 4";

    // Repeated until the splicer reports that mode; another mode confirms nothing
    const QByteArray request = ZSpliceProtocol::modeFrame(4);
    heardSplicer.clear();
    ASSERT_TRUE(readPtyUntil(splicerPort, &heardSplicer, request + request)) << "the request is repeated";
    ASSERT_TRUE(splicerPort.write(ZSpliceProtocol::modeFrame(2)));
    ASSERT_TRUE(splicerPort.write(status));
    heardSplicer.clear();
    ASSERT_TRUE(readPtyUntil(splicerPort, &heardSplicer, request)) << "still asking after a wrong mode";
    EXPECT_EQ(ZFileIniManager::getValue(QStringLiteral("usermode")).toInt(), 4);
    ASSERT_TRUE(splicerPort.write(request));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !splicer->isRetrying(); }, 8000));

    // The linkage page's request goes through the manager; it is stored once confirmed
    EXPECT_TRUE(manager->setSplicerMode(0));
    heardSplicer.clear();
    ASSERT_TRUE(readPtyUntil(splicerPort, &heardSplicer, ZSpliceProtocol::modeFrame(1)));
    ASSERT_TRUE(splicerPort.write(frameBytes("e9011101 00fc0d0a")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return ZFileIniManager::getValue(QStringLiteral("usermode")).toInt() == 1; }, 8000));
    EXPECT_FALSE(manager->setSplicerMode(32)) << "an index outside 0 to 31 sends nothing";

    // The remote-control request names the splicer by the number ending its port (the tablet's
    // road to this text is the remote's test)
    const int port = ZSpliceProtocol::portNumber(splicerPort.slavePath());
    zmsg::post<ZMsg::SpliceUserMode>(nullptr, nullptr, QStringLiteral("3*%1").arg(port).toLocal8Bit().toStdString(), false);
    heardSplicer.clear();
    ASSERT_TRUE(readPtyUntil(splicerPort, &heardSplicer, ZSpliceProtocol::modeFrame(4)));
    EXPECT_EQ(splicer->currentMode(), 4);
    for (const char *bad : {"x*1", "3", "3*a*1"}) {
        zmsg::post<ZMsg::SpliceUserMode>(nullptr, nullptr, bad, false);
        EXPECT_EQ(splicer->currentMode(), 4) << bad;
    }

    // The quiet port is still untyped and still probed
    EXPECT_EQ(silent->deviceType(), 0);
    const int passes = manager->probePasses();
    ASSERT_TRUE(zvtest::waitUntil([&] { return manager->probePasses() > passes; }, 8000));
    heardQuiet = quiet.readAvailable();
    EXPECT_TRUE(readPtyUntil(quiet, &heardQuiet, ZComDevManager::probeFrames().last()));
}

// A port the user typed as a display panel gets the panel protocol at once: greeting and power on,
// pages once the panel answers, power off when everything closes; the type stays in ComList.
TEST_F(SerialManagerTest, APanelChosenInComListIsGreetedPaintedAndSwitchedOff)
{
    PtyPair panelPort, other;
    ASSERT_TRUE(panelPort.isValid() && other.isValid());
    ZConfiger::instance()->setConfigValue(QStringLiteral("ComList"),
                                          panelPort.slavePath() + QStringLiteral(",7;broken;") + QStringLiteral("x,y"));
    ZSerialControlDev *device = plug(panelPort);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(plug(other));
    ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ZDispanelProtocol *>(device->protocol()) != nullptr; }, 8000));
    EXPECT_FALSE(device->isAutoType());
    EXPECT_EQ(manager->devices().first().data(), device) << "typed devices first";
    QByteArray heard;
    ASSERT_TRUE(readPtyUntil(panelPort, &heard, ZDispanelProtocol::greetingFrame() + ZDispanelProtocol::powerFrame(true)));
    EXPECT_FALSE(heard.contains(ZSpliceProtocol::statusFrame())) << "a typed port is not probed";

    // The panel answers: a page comes, with the uptime and the processor bar background
    ASSERT_TRUE(panelPort.write(frameBytes("aa01cc33c33c")));
    heard.clear();
    ASSERT_TRUE(readPtyUntil(panelPort, &heard, ZDispanelProtocol::fillFrame(1, QRect(192, 67, 75, 10))));
    EXPECT_TRUE(heard.contains(ZDispanelProtocol::fillFrame(1, QRect(15, 78, 106, 17))));
    EXPECT_TRUE(heard.contains(frameBytes("aa98 0014 004f 00 81 01 ff ff 1f 00 30303a")));
    EXPECT_TRUE(qobject_cast<ZDispanelProtocol *>(device->protocol())->pageThreadStarted());

    manager->closeAll();
    heard.clear();
    EXPECT_TRUE(readPtyUntil(panelPort, &heard, ZDispanelProtocol::powerFrame(false)));
    EXPECT_TRUE(manager->devices().isEmpty());
    EXPECT_EQ(ZConfiger::instance()->getConfigString(QStringLiteral("ComList")), panelPort.slavePath() + QStringLiteral(",7"));
}

// A console identifies itself on an untyped port and gets the console protocol; a port whose line
// breaks loses its device; a port that cannot be opened gets none; writes match names exactly.
TEST_F(SerialManagerTest, ConsolesAreTypedAndFailedPortsDropped)
{
    auto console = std::make_unique<PtyPair>();
    ASSERT_TRUE(console->isValid());
    const QString name = console->slavePath();
    ZSerialControlDev *device = plug(*console);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(console->write(frameBytes("1400000a00a000be0d0a")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ZVideoProtocol *>(device->protocol()) != nullptr; }, 8000));
    EXPECT_EQ(device->deviceType(), 1);
    EXPECT_EQ(device->protocol()->thread(), manager->deviceThread());

    EXPECT_TRUE(manager->write(name, "\x01", 1));
    EXPECT_FALSE(manager->write(QStringLiteral("COM1"), "\x01", 1));
    EXPECT_FALSE(manager->setBaudRate(name + QStringLiteral("0"), 9600));
    EXPECT_TRUE(manager->setBaudRate(name, 9600));

    // A panel's answer on an untyped port types it and brings the greeting and power on
    PtyPair panelPort;
    ZSerialControlDev *panel = plug(panelPort);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panelPort.write(frameBytes("aa01cc33c33c")));
    QByteArray greeted;
    EXPECT_TRUE(readPtyUntil(panelPort, &greeted, ZDispanelProtocol::greetingFrame() + ZDispanelProtocol::powerFrame(true)))
        << greeted.toHex().constData();
    EXPECT_EQ(panel->deviceType(), 7);

    ZUSBDeviceManger::instance()->portArrived(QStringLiteral("/dev/zv-no-such-port"));
    EXPECT_EQ(manager->serialDevice(QStringLiteral("/dev/zv-no-such-port")), nullptr);

    QPointer<ZControlDev> guarded(device);
    console.reset();
    EXPECT_TRUE(zvtest::waitUntil([&] { return manager->serialDevice(name) == nullptr; }, 15000))
        << "a broken line drops the device";
    EXPECT_TRUE(zvtest::waitUntil([&] { return guarded.isNull(); }, 8000));
}

// Both lines go away while the console's replies and the panel's pages go out: each device is
// dropped as unplugged and goes, and its replies and pages end with it.
TEST_F(SerialManagerTest, LinesPulledWhileFramesGoOutDropTheirDevices)
{
    auto console = std::make_unique<PtyPair>();
    auto panelLine = std::make_unique<PtyPair>();
    ASSERT_TRUE(console->isValid());
    ASSERT_TRUE(panelLine->isValid());
    const QString consoleName = console->slavePath();
    const QString panelName = panelLine->slavePath();
    QPointer<ZControlDev> consoleDevice(plug(*console));
    QPointer<ZControlDev> panelDevice(plug(*panelLine));
    ASSERT_TRUE(consoleDevice && panelDevice);
    const QByteArray identify = frameBytes("1400000a00a000be0d0a");
    ASSERT_TRUE(console->write(identify));
    ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ZVideoProtocol *>(consoleDevice->protocol()) != nullptr; }, 8000));
    ASSERT_TRUE(panelLine->write(frameBytes("aa01cc33c33c")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ZDispanelProtocol *>(panelDevice->protocol()) != nullptr; }, 8000));
    // The page thread runs once the panel speaks to its protocol
    ASSERT_TRUE(panelLine->write(frameBytes("aa01cc33c33c")));
    ASSERT_TRUE(console->write(identify));
    QByteArray seen;
    ASSERT_TRUE(readPtyUntil(*console, &seen, frameBytes("1400000c00"))) << "the console is answered";

    // Requests keep coming until the lines go; every answer is a reply in flight
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(console->write(identify));
    console.reset();
    panelLine.reset();
    EXPECT_TRUE(zvtest::waitUntil([&] { return consoleDevice.isNull() && panelDevice.isNull(); }, 15000))
        << "a pulled line drops its device";
    EXPECT_EQ(manager->serialDevice(consoleName), nullptr);
    EXPECT_EQ(manager->serialDevice(panelName), nullptr);
}

// An Omni device reports over its console line; the Omni list finds it by its GUID and its switch
// and resolution commands go out through the device's console protocol. A dropped port leaves the
// list.
TEST_F(SerialManagerTest, AnOmniDeviceIsListedAndSwitchedThroughItsConsoleLine)
{
    auto line = std::make_unique<PtyPair>();
    ASSERT_TRUE(line->isValid());
    ZSerialControlDev *device = plug(*line);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(line->write(frameBytes("1400000a00a000be0d0a")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ZVideoProtocol *>(device->protocol()) != nullptr; }, 8000));
    // Status report: device 1, on, 3840 x 2160
    const QByteArray report = omniReport("14ff000f00 01 00 aa 0f00 0870");
    ASSERT_TRUE(line->write(report));
    OmniComController *omni = OmniComController::instance();
    const QString id = device->guid();
    ASSERT_TRUE(zvtest::waitUntil([&] { return omni->findOmniDev(id) != nullptr; }, 8000));
    EXPECT_EQ(omni->findOmniDev(id)->width, 3840);
    EXPECT_EQ(omni->findOmniDev(id)->comName, device->portText());
    EXPECT_EQ(device->deviceName(), QStringLiteral("PSOmni_1")) << "the control device takes the record's name";

    line->readAvailable();
    ASSERT_TRUE(omni->switchInsideOmniDev(id, true));
    QByteArray heard;
    EXPECT_TRUE(readPtyUntil(*line, &heard, frameBytes("14fff10a00aa00b80d0a"))) << heard.toHex().constData();
    ASSERT_TRUE(omni->setOmniDevResolutionRatio(id, 2));
    EXPECT_TRUE(readPtyUntil(*line, &heard, OmniComController::resolutionFrame(2)));
    EXPECT_FALSE(omni->setOmniDevResolutionRatio(id, 4));
    EXPECT_FALSE(omni->switchInsideOmniDev(QStringLiteral("{no-such-device}"), true));

    line.reset();
    EXPECT_TRUE(zvtest::waitUntil([&] { return omni->findOmniDev(id) == nullptr; }, 15000))
        << "the dropped port leaves the Omni list";
}

// An Omni device whose type is changed in the port list to another type leaves the Omni list at
// once, its port still open: to no type, and to a console type that keeps its console protocol.
TEST_F(SerialManagerTest, AnOmniDeviceChangedToAnotherTypeLeavesTheOmniList)
{
    OmniComController *omni = OmniComController::instance();
    // (both lines open together, so that each has a pty number of its own)
    std::unique_ptr<PtyPair> lines[] = {std::make_unique<PtyPair>(), std::make_unique<PtyPair>()};
    for (const int type : {0, 2}) {
        SCOPED_TRACE(type);
        std::unique_ptr<PtyPair> &line = lines[type == 0 ? 0 : 1];
        ASSERT_TRUE(line->isValid());
        QPointer<ZSerialControlDev> device(plug(*line));
        ASSERT_TRUE(device);
        ASSERT_TRUE(line->write(frameBytes("1400000a00a000be0d0a")));
        ASSERT_TRUE(zvtest::waitUntil([&] { return device && qobject_cast<ZVideoProtocol *>(device->protocol()) != nullptr; }, 8000));
        const QByteArray report = omniReport("14ff000f00 03 00 aa 0f00 0870");
        ASSERT_TRUE(line->write(report));
        const QString id = device->guid();
        ASSERT_TRUE(zvtest::waitUntil([&] { return omni->findOmniDev(id) != nullptr; }, 8000));

        manager->setDeviceType(device, type);
        EXPECT_TRUE(zvtest::waitUntil([&] { return device && device->deviceType() == type && omni->findOmniDev(id) == nullptr; }, 8000))
            << "the device of another type stays in the Omni list";
        EXPECT_EQ(manager->serialDevice(line->slavePath()), device.data()) << "its port stays open";
        line.reset();
        EXPECT_TRUE(zvtest::waitUntil([&] { return device.isNull(); }, 15000)) << "the pulled line drops its device";
    }
}

// An Omni device that was of a console type for a while, its console protocol kept, is listed
// again by its first report once it is Omni again: chosen so in the port list, or announced so by
// the device itself. Its reports as the other type bring no record, and later ones update the one.
TEST_F(SerialManagerTest, AnOmniDeviceBackFromAConsoleTypeIsListedAgainByItsNextReport)
{
    OmniComController *omni = OmniComController::instance();
    const QByteArray identifyOmni = frameBytes("1400000a00a000be0d0a");
    // An identification of no known model: answered, no type taken
    const QByteArray identifyNone = frameBytes("1400000a0001001f0d0a");
    const QByteArray answer = frameBytes("1400000c0011111111");
    const struct { const char *how; bool chosen; } roads[] = {{"chosen in the port list", true},
                                                              {"announced by the device", false}};
    std::unique_ptr<PtyPair> lines[] = {std::make_unique<PtyPair>(), std::make_unique<PtyPair>()};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(roads[i].how);
        PtyPair &line = *lines[i];
        ASSERT_TRUE(line.isValid());
        QPointer<ZSerialControlDev> device(plug(line));
        ASSERT_TRUE(device);
        ASSERT_TRUE(line.write(identifyOmni));
        ASSERT_TRUE(zvtest::waitUntil([&] { return device && qobject_cast<ZVideoProtocol *>(device->protocol()) != nullptr; }, 8000));
        ASSERT_TRUE(line.write(omniReport("14ff000f00 04 00 aa 0f00 0870")));
        const QString id = device->guid();
        ASSERT_TRUE(zvtest::waitUntil([&] { return omni->findOmniDev(id) != nullptr; }, 8000));
        ZDevProtocol *console = device->protocol();

        manager->setDeviceType(device, 2);
        ASSERT_TRUE(zvtest::waitUntil([&] { return device && device->deviceType() == 2 && omni->findOmniDev(id) == nullptr; }, 8000));
        ASSERT_EQ(device->protocol(), console) << "the console protocol is kept";
        // Frames are handled in turn: once the identification is answered, the report was handled
        line.readAvailable();
        ASSERT_TRUE(line.write(omniReport("14ff000f00 04 00 aa 0f00 0870") + identifyNone));
        QByteArray heard;
        ASSERT_TRUE(readPtyUntil(line, &heard, answer)) << heard.toHex().constData();
        EXPECT_EQ(omni->findOmniDev(id), nullptr) << "a report of the console type brings the record back";

        if (roads[i].chosen) {
            manager->setDeviceType(device, 1);
        } else {
            // (its answer is read first, so that the report does not come in while it goes out)
            heard.clear();
            ASSERT_TRUE(line.write(identifyOmni));
            ASSERT_TRUE(readPtyUntil(line, &heard, answer)) << heard.toHex().constData();
        }
        ASSERT_TRUE(zvtest::waitUntil([&] { return device && device->deviceType() == 1; }, 8000));
        ASSERT_TRUE(line.write(omniReport("14ff000f00 04 00 aa 0780 0438")));
        const bool listed = zvtest::waitUntil([&] { return omni->findOmniDev(id) != nullptr; }, 8000);
        EXPECT_TRUE(listed) << "the Omni device again is missing from the Omni list";
        if (listed) {
            EXPECT_EQ(omni->findOmniDev(id)->comName, device->portText());
            EXPECT_EQ(omni->findOmniDev(id)->width, 1920);
            // A later report updates that record and adds none
            ASSERT_TRUE(line.write(omniReport("14ff000f00 04 00 00 0780 0438")));
            EXPECT_TRUE(zvtest::waitUntil([&] { return omni->findOmniDev(id) && !omni->findOmniDev(id)->isOn; }, 8000));
            int records = 0;
            for (const QSharedPointer<st_OmniDevInfoStru> &record : omni->insideOmniDevs())
                records += record->devId == id ? 1 : 0;
            EXPECT_EQ(records, 1);
        }

        lines[i].reset();
        EXPECT_TRUE(zvtest::waitUntil([&] { return device.isNull() && omni->findOmniDev(id) == nullptr; }, 15000))
            << "the pulled line drops its device and its record";
    }
}

namespace {

// Ends the process with a failure when the guarded part has not finished in time: a hang that
// holds the main thread cannot be failed from that thread.
class HangGuard
{
public:
    HangGuard(const char *what, int seconds)
        : m_watch([this, what, seconds] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
                  std::fprintf(stderr, "FAILED: %s did not finish within %d s (a deadlock)\n", what, seconds);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_watch.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watch;
};

} // namespace

// A console's type changed in the port list while one of its jobs runs on the main thread and
// an Omni status report of it is handled there: the report names the device through the manager
// and the change replaces the protocol once the job is over; neither waits for the other.
TEST_F(SerialManagerTest, ATypeChangeDuringAConsoleJobAndAnOmniReportBothFinish)
{
    auto line = std::make_unique<PtyPair>();
    ASSERT_TRUE(line->isValid());
    QPointer<ZSerialControlDev> device(plug(*line));
    ASSERT_TRUE(device);
    ASSERT_TRUE(line->write(frameBytes("1400000a00a000be0d0a")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return qobject_cast<ZVideoProtocol *>(device->protocol()) != nullptr; }, 8000));
    auto *console = qobject_cast<ZVideoProtocol *>(device->protocol());
    const std::shared_ptr<ZDevProtocol::JobGate> gate = console->jobGate();
    const QByteArray report = omniReport("14ff000f00 02 00 aa 0780 0438");
    OmniComController *omni = OmniComController::instance();
    const QString id = device->guid();

    // The report's bytes as the device hands them on, once its protocol has read them (and so has
    // posted the report's job to the main thread)
    std::mutex heardMutex;
    QByteArray heard;
    std::atomic<bool> parsed{false};
    const QMetaObject::Connection listening = QObject::connect(
        manager, &ZComDevManager::response, [&](const QString &, const QByteArray &bytes) {
            std::lock_guard<std::mutex> lock(heardMutex);
            heard += bytes;
            if (heard.contains(report))
                parsed = true;
        });
    const auto spinUntil = [](const std::function<bool()> &condition) {
        for (int i = 0; i < 8000 && !condition(); ++i)
            QThread::msleep(1);
        return condition();
    };
    bool swapped = false;
    bool reported = false;
    {
        HangGuard guard("the type change beside the Omni report", 30);
        // A job of the console holds its gate on the main thread, as a frame's job does
        const bool ran = gate->run([&] {
            // The report read and its job waiting for the main thread
            ASSERT_TRUE(line->write(report));
            ASSERT_TRUE(spinUntil([&] { return parsed.load(); })) << "the report was not read";
            // The type chosen in the port list: the manager takes the protocol off the device and
            // goes on to close its gate, which waits for this job
            manager->setDeviceType(device, 0);
            swapped = spinUntil([&] { return device->protocol() != console; });
            // The report's job runs now, on this thread
            reported = zvtest::waitUntil([&] { return omni->findOmniDev(id) != nullptr; }, 8000);
            // (the type change, waiting for this job, takes the record away only after it)
            if (reported) {
                EXPECT_EQ(omni->findOmniDev(id)->comName, device->portText());
            }
        });
        EXPECT_TRUE(ran);
        EXPECT_TRUE(swapped) << "the manager did not take the console's protocol off";
        EXPECT_TRUE(reported) << "the Omni report was not handled while the job ran";
        // The change ends once the job is over: the device without a protocol, the manager free
        ASSERT_TRUE(zvtest::waitUntil([&] { return device && device->protocol() == nullptr && device->deviceType() == 0; }, 8000));
        EXPECT_EQ(manager->serialDevice(line->slavePath()), device.data());
    }
    QObject::disconnect(listening);
    // No longer an Omni console: the finished type change takes its record away
    EXPECT_TRUE(zvtest::waitUntil([&] { return omni->findOmniDev(id) == nullptr; }, 8000))
        << "the device of no type stays in the Omni list";
    line.reset();
    EXPECT_TRUE(zvtest::waitUntil([&] { return device.isNull(); }, 15000)) << "the pulled line drops its device";
}

namespace {

// The program's end with a port open: the release list ends the manager, whose thread (it logs
// through the process-wide invoker) is quit and joined before the exit handlers delete the invoker.
// Codes name the step that failed.
int releaseWithAnOpenPort()
{
    PtyPair port;
    if (!port.isValid())
        return 3;
    ZComDevManager *manager = ZComDevManager::instance();
    ZUSBDeviceManger::instance()->portArrived(port.slavePath());
    ZSerialControlDev *device = manager->serialDevice(port.slavePath());
    if (!device)
        return 4;
    QPointer<QThread> thread = manager->deviceThread();
    if (!thread || !thread->isRunning())
        return 5;
    // The thread logs through the invoker, as when a port fails. Nothing here hands over from that
    // thread through a lock the race checker follows (a standard one would be a join of its own)
    QSemaphore logged;
    QMetaObject::invokeMethod(device, [&logged] {
        zDevLog(QStringLiteral("release test"));
        logged.release();
    }, Qt::QueuedConnection);
    if (!logged.tryAcquire(1, 10000))
        return 6;
    ReleaseZorvane();
    if (ZComDevManager::existing())
        return 7;
    if (thread)
        return 8; // left behind
    return 0;
}

const zvtest::ChildRole releaseRole("device-manager-release", &releaseWithAnOpenPort);

} // namespace

// The Omni list made first on a device's thread still lives on the main thread: a removal from a
// device thread reaches the list through the main thread's events, never under its reads
TEST(OmniControllerHome, MadeFirstOnAnotherThreadItLivesOnTheMainThread)
{
    OmniComController *made = nullptr;
    std::thread([&] { made = OmniComController::instance(); }).join();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->thread(), QCoreApplication::instance()->thread());
    const QString id = QStringLiteral("{home-test}");
    made->OmniDevAdd(3, 1920, 1080, id, true);
    ASSERT_TRUE(made->findOmniDev(id));
    std::thread([&] { made->OmniDevRemove(id); }).join();
    EXPECT_TRUE(made->findOmniDev(id)) << "removed on the device thread";
    EXPECT_TRUE(zvtest::waitUntil([&] { return !made->findOmniDev(id); }, 5000));
}

// Run as a program of its own (the release list ends every singleton): the manager is gone, its
// thread ended and deleted, and a sanitized build reports nothing, at the release or at exit
TEST(SerialManagerEnd, TheReleaseListEndsAndJoinsTheDeviceThreadBeforeTheExitHandlers)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZV_TEST_CHILD"), QStringLiteral("device-manager-release"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForFinished(120000)) << "the program's end did not come";
    const QByteArray errors = child.readAllStandardError();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.right(4000).constData();
    EXPECT_EQ(child.exitCode(), 0) << errors.right(4000).constData();
    EXPECT_FALSE(errors.contains("Sanitizer")) << errors.right(4000).constData();
}
