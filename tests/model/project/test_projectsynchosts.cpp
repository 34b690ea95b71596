// A project handed to a second host over the real network, the receiver a process of its own:
// the picture optimisation the master runs with (on or off, and the optimiser's target size)
// reaches the receiver with the project; a display host shows the monitor the master gave it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <ostream>

#include "actions/commands/cmdaddmonitor.h"
#include "actions/commands/cmdaddscreen.h"
#include "actions/media/cmdsetimageautooptimize.h"
#include "base/core/zpointrect.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/show/istagedirectory.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "apps/launcher/zlaunchermonitorcontainer.h"
#include "base/core/ihostlink.h"
#include "base/core/zreadywait.h"
#include "kinds/items/arttext/zcolofulwordmediaitem.h"
#include "model/media/zmediamanager.h"
#include "zvhostilestate.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmessageids.h"
#include "base/core/zmsgengine.h"
#include "drivers/hosts/zsdnetwork.h"
#include "model/media/zpictureoptimize.h"
#include "model/project/document/zprojectmanager.h"
#include "projecttestutil.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "apps/launcher/zlauncherclient.h"
#include "zvfreeport.h"
#include "zvgroupmaster.h"
#include "zvtestenv.h"

namespace projectsynchoststest {

const QByteArray kGroupKey = "project-sync-key";
const QString kReceiver = QStringLiteral("127.0.0.1:Receiver");
const QString kMaster = QStringLiteral("127.0.0.1:Master");

// Counts the projects opened in this process.
class Openings : public QObject
{
public:
    Openings() { ZMsgEngine::instance()->subscribe(this, ZMsg::ProjectOpened); }
    ~Openings() override { ZMsgEngine::instance()->unsubscribe(this, ZMsg::ProjectOpened); }
    int count = 0;

protected:
    void customEvent(QEvent *event) override
    {
        if (int(event->type()) == ZMsg::ProjectOpened)
            ++count;
    }
};

// The engine's render threads ("MainLoopRender") still running in this process, read from the
// kernel's list of its threads.
int renderThreadsRunning()
{
    int running = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "MainLoopRender")
            ++running;
    }
    return running;
}

// Where the receiver's exit handler writes how many render threads it met: a plain buffer, which
// the exit handlers do not destroy
char exitReportPath[4096];

// Run among the exit handlers, before those of the objects made earlier (the engine's statics)
void reportThreadsAtExit()
{
    if (FILE *report = std::fopen(exitReportPath, "w")) {
        std::fprintf(report, "%d", renderThreadsRunning());
        std::fclose(report);
    }
}

// A receiving host: a slave of its own store (configure adjusts its settings). It writes
// "listening" once it listens and, once the master sent its project and it is open after the given
// number of openings, writes the report's text as the file of that name; it ends when the master
// lets go.
int runReceivingHost(const std::function<void(ZConfiger *)> &configure, int openingsWanted, const QString &reportName,
                     const std::function<QByteArray(bool opened)> &report)
{
    Openings openings;
    ZConfiger *config = ZConfiger::instance();
    projecttest::plainProgramSettings(config);
    configure(config);
    ZLauncherClient::Options options = zvGroupOptions(kGroupKey, QStringLiteral("Receiver"));
    options.port = quint16(qEnvironmentVariableIntValue("ZV_SYNC_PORT"));
    ZLauncherClient client(QStringLiteral("receiver"), 8, {}, options);
    client.start();
    if (client.listeningPort() == 0)
        return 2;
    ZSDNetwork::instance()->setClient(&client);
    QFile(QDir::current().filePath(QStringLiteral("listening"))).open(QIODevice::WriteOnly);
    ZProjectManager *projects = ZProjectManager::instance();
    if (!zvtest::waitUntil([&] { return client.connection(kMaster) != nullptr; }, 20000))
        return 3;
    const bool opened =
        zvtest::waitUntil([&] { return openings.count >= openingsWanted && projects->isProjectOpen(); }, 60000);
    QFile state(QDir::current().filePath(reportName + QStringLiteral(".part")));
    if (state.open(QIODevice::WriteOnly)) {
        state.write(report(opened));
        state.close();
        QFile::rename(state.fileName(), QDir::current().filePath(reportName));
    }
    zvtest::waitUntil([&] { return client.connection(kMaster) == nullptr; }, 60000);
    ZSDNetwork::instance()->setClient(nullptr);
    projects->closeWithoutAsking();
    projects->setProjectState(ZProjectManager::NoProject);
    // The engine ran here: its threads must be gone before the exit handlers destroy what they use
    const QByteArray exitReport = QFile::encodeName(QDir::current().filePath(QStringLiteral("threads-at-exit")));
    qstrncpy(exitReportPath, exitReport.constData(), sizeof exitReportPath);
    std::fprintf(stderr, "receiver: %d render threads before its end\n", renderThreadsRunning());
    std::atexit(&reportThreadsAtExit);
    return opened ? 0 : 1;
}

// The receiving host of the optimisation, off at the optimiser's first size: it reports
// "optimised" with "<on> <width> <height>" once the project is open the second time (updated in
// place).
int receivingHost()
{
    return runReceivingHost([](ZConfiger *config) { config->setConfigValue(ZConfigKey::ImageOptimize, false); }, 2,
                            QStringLiteral("optimised"), [](bool opened) {
                                const QSize size = ZPictureOptimize::instance()->defaultSize();
                                return QStringLiteral("%1 %2 %3")
                                    .arg(int(opened && ZConfiger::instance()->getConfigBool(ZConfigKey::ImageOptimize)))
                                    .arg(size.width())
                                    .arg(size.height())
                                    .toUtf8();
                            });
}
const zvtest::ChildRole receiverRole("project-receiver", &receivingHost);

// Two machines on loopback: the master at 127.0.0.3, the display host at 127.0.0.2 (no address
// of either holds the loopback mark 127.0.0.1, as on two machines). A display host is named by
// its address alone.
const QString kDisplayAddress = QStringLiteral("127.0.0.2");
const QString kDisplayHost = QStringLiteral("127.0.0.2");

// The display program (its variant "Display", no role setting) with the show's own monitor
// container and a project of its own. Once the master's project is open it writes "shown": one line per monitor
// "monitor <name> <address> <remote>", one per screen "screen <name> <on this host's output>",
// and the monitor names its stored copy holds, "stored <name>...".
int displayHost()
{
    ZConfiger *config = ZConfiger::instance();
    projecttest::plainProgramSettings(config);
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Display"));
    config->setConfigValue(QStringLiteral("ZorvaneDeviceRole"), 0);
    ZLauncherMonitorContainer container;
    ZMonitorManager *monitors = ZMonitorManager::instance();
    monitors->setMonitorSet(&container);
    ZLauncherClient::Options options = zvGroupOptions(kGroupKey, QStringLiteral("Display"));
    options.address = QHostAddress(kDisplayAddress);
    options.port = quint16(qEnvironmentVariableIntValue("ZV_SYNC_PORT"));
    ZLauncherClient client(QStringLiteral("display"), 16, {}, options);
    client.start();
    if (client.listeningPort() == 0)
        return 2;
    ZSDNetwork::instance()->setClient(&client);
    // The display program starts with a project of its own
    ZProjectManager *projects = ZProjectManager::instance();
    projects->newProject(QDir::current().filePath(QStringLiteral("own.Vox")), QStringLiteral("空白工程"));
    if (!zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000))
        return 4;
    const QString own = projects->projectGuid();
    QFile(QDir::current().filePath(QStringLiteral("listening"))).open(QIODevice::WriteOnly);
    // The master's socket leaves from 127.0.0.1: this host names it by that address
    if (!zvtest::waitUntil([&] { return !client.upstreamName(0xFFFF).isEmpty(); }, 20000))
        return 3;
    const bool opened =
        zvtest::waitUntil([&] { return projects->projectGuid() != own && projects->isProjectOpen(); }, 60000);
    QStringList lines;
    for (ZMonitorItem *monitor : monitors->monitorList())
        lines << QStringLiteral("monitor %1 %2 %3")
                     .arg(monitor->getInfo().name, monitor->getInfo().address)
                     .arg(int(monitor->isRemote()));
    for (ZMonitorItem *screen : monitors->screenList())
        lines << QStringLiteral("screen %1 %2")
                     .arg(screen->getInfo().name)
                     .arg(int(stageDirectory()->onOutputScreens(screen->getInfo().position)));
    QStringList stored;
    const ZDataPack file = ZProjectManager::readProjectFile(projects->projectPath());
    const std::function<void(const ZDataPack &)> visit = [&](const ZDataPack &node) {
        for (const ZDataPack &child : node.children()) {
            if (child.name() == QLatin1String("monitor"))
                stored << child.value(QStringLiteral("name")).toString();
            visit(child);
        }
    };
    visit(file);
    lines << QStringLiteral("stored ") + stored.join(QLatin1Char(' '));
    QFile state(QDir::current().filePath(QStringLiteral("shown.part")));
    if (state.open(QIODevice::WriteOnly)) {
        state.write(lines.join(QLatin1Char('\n')).toUtf8());
        state.close();
        QFile::rename(state.fileName(), QDir::current().filePath(QStringLiteral("shown")));
    }
    zvtest::waitUntil([&] { return client.upstreamName(0xFFFF).isEmpty(); }, 60000);
    ZSDNetwork::instance()->setClient(nullptr);
    projects->closeWithoutAsking();
    projects->setProjectState(ZProjectManager::NoProject);
    monitors->clearAll();
    monitors->setMonitorSet(nullptr);
    return opened ? 0 : 1;
}
const zvtest::ChildRole displayRole("project-display-host", &displayHost);
const QString kClipId = QStringLiteral("{a0000000-0000-4000-8000-0000000000c1}");
const QString kWordsId = QStringLiteral("{a0000000-0000-4000-8000-0000000000c2}");
const QString kWordsText = QStringLiteral("推送之后的字幕");

qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The receiving host of a project whose saved state a hostile master made: once the project is
// open it reports "state" with "<open>|<clip there>|<the art text's words>|<texture null>|<peak kB>".
int stateReceivingHost()
{
    return runReceivingHost([](ZConfiger *) {}, 1, QStringLiteral("state"), [](bool opened) {
        ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
        auto *words = dynamic_cast<ZColofulWordMediaItem *>(registry->find(kWordsId));
        const ColorfulWord::ZColorfulWordParam look = words ? words->settings() : ColorfulWord::ZColorfulWordParam();
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(int(opened))
            .arg(int(registry->find(kClipId) != nullptr))
            .arg(words ? look.text : QStringLiteral("no art text"))
            .arg(int(look.textureImage.isNull()))
            .arg(peakResidentKb())
            .toUtf8();
    });
}
const zvtest::ChildRole stateReceiverRole("state-receiver", &stateReceivingHost);

class TwoHostSync : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(master.isValid() && receiverFolder.isValid());
        projecttest::plainProgramSettings(config);
        keptOptimise = config->getConfigBool(ZConfigKey::ImageOptimize);
        keptSize = ZPictureOptimize::instance()->defaultSize();
    }
    void TearDown() override
    {
        if (client) {
            client->disconnectFrom(kReceiver);
            client->disconnectFrom(kDisplayHost);
        }
        if (child.state() != QProcess::NotRunning && !child.waitForFinished(30000))
            child.kill();
        ZSDNetwork::instance()->setClient(nullptr);
        client.reset();
        projects->closeWithoutAsking();
        projects->setProjectState(ZProjectManager::NoProject);
        ZMonitorManager::instance()->clearAll();
        ZMonitorManager::instance()->setMonitorSet(nullptr);
        container.reset();
        config->setConfigValue(ZConfigKey::ImageOptimize, keptOptimise);
        ZPictureOptimize::instance()->setDefaultSize(keptSize.width(), keptSize.height());
    }

    // The receiver started and connected as this host's slave (or, with the display role, as
    // its display host).
    bool connectReceiver(const QString &childRole = QStringLiteral("project-receiver"))
    {
        const bool display = childRole == QLatin1String("project-display-host");
        const quint16 port = quint16(zvtest::freeLoopbackPort(SOCK_STREAM));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZV_TEST_CHILD"), childRole);
        env.insert(QStringLiteral("ZV_SYNC_PORT"), QString::number(port));
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(receiverFolder.path());
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        if (!child.waitForStarted(10000))
            return false;
        const QString listening = receiverFolder.filePath(QStringLiteral("listening"));
        if (!zvtest::waitUntil([&] { return QFileInfo::exists(listening) || child.state() == QProcess::NotRunning; }, 20000)
            || !QFileInfo::exists(listening))
            return false;
        ZLauncherClient::Options options = zvGroupOptions(kGroupKey, QStringLiteral("Master"), {port});
        if (display)
            options.address = QHostAddress(QStringLiteral("127.0.0.3"));
        client = std::make_unique<ZLauncherClient>(QStringLiteral("master"), 2, QMap<QString, ZDataPack>(), options);
        client->start();
        ZSDNetwork::instance()->setClient(client.get());
        const QString name = display ? kDisplayHost : kReceiver;
        const int bits = display ? 16 : 8;
        client->connectTo(name, bits);
        return zvtest::waitUntil([&] { return client->isConnected(name, bits); }, 20000);
    }
    // A text file the receiver wrote, once it exists or the receiver ended: by default what it
    // reported once the project was open, "<on> <width> <height>".
    QString receiverFile(const QString &name = QStringLiteral("optimised"))
    {
        const QString path = receiverFolder.filePath(name);
        zvtest::waitUntil([&] { return QFileInfo::exists(path) || child.state() == QProcess::NotRunning; }, 60000);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir master;
    QTemporaryDir receiverFolder;
    ZConfiger *config = ZConfiger::instance();
    ZProjectManager *projects = ZProjectManager::instance();
    std::unique_ptr<ZLauncherClient> client;
    std::unique_ptr<ZLauncherMonitorContainer> container;
    QProcess child;
    bool keptOptimise = true;
    QSize keptSize;
};

// The master optimises to 1920 x 1080 (the media library's "图片自动优化" runs the command) and
// hands its project to the receiver, whose optimisation is off at 3840 x 2160; updated again, the
// receiver reloads the project in place and takes both over.
TEST_F(TwoHostSync, TheReceiverTakesOverTheMastersPictureOptimisationAndItsSize)
{
    projects->newProject(master.filePath(QStringLiteral("show.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    // Before any host is related: the command itself reaches nobody
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::SetImageAutoOptimize(true, 1920, 1080)));
    ASSERT_TRUE(config->getConfigBool(ZConfigKey::ImageOptimize));
    ASSERT_EQ(ZPictureOptimize::instance()->defaultSize(), QSize(1920, 1080));

    ASSERT_TRUE(connectReceiver());
    projecttest::TipAnswerer answerer;
    projects->syncProjectToHosts({kReceiver});
    projects->syncProjectToHosts({kReceiver});
    EXPECT_TRUE(answerer.seen.isEmpty()) << qPrintable(answerer.seen.join(QLatin1Char('\n')));
    EXPECT_EQ(receiverFile().toStdString(), "1 1920 1080")
        << "the receiver's optimisation and target size after the project came";

    // Let go: the receiver ends, and its engine's threads had ended before its exit handlers ran
    client->disconnectFrom(kReceiver);
    ASSERT_TRUE(child.waitForFinished(60000));
    QFile threads(receiverFolder.filePath(QStringLiteral("threads-at-exit")));
    ASSERT_TRUE(threads.open(QIODevice::ReadOnly)) << "the receiver's exit handler wrote no report";
    EXPECT_EQ(threads.readAll().toStdString(), "0") << "render threads still running at the receiver's exit";
}

// The master's screen manager gave Monitor2 to the display host and kept Monitor1 for itself,
// one screen on each; after the push the display host plays Monitor2's screen on its output and
// not the master's, and its stored copy holds both monitors.
TEST_F(TwoHostSync, TheDisplayHostShowsTheMonitorItWasGivenAndNotTheMasters)
{
    container = std::make_unique<ZLauncherMonitorContainer>();
    ZMonitorManager *monitors = ZMonitorManager::instance();
    monitors->setMonitorSet(container.get());
    projects->newProject(master.filePath(QStringLiteral("show.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    monitors->clearAll();
    ASSERT_TRUE(connectReceiver(QStringLiteral("project-display-host")));

    const auto addMonitor = [](const QString &name, const QString &address, int x) {
        st_MonitorInfoStru monitor;
        monitor.name = name;
        monitor.address = address;
        monitor.width = 1280;
        monitor.height = 720;
        monitor.position = pointRectFromRect(QRectF(x, 0, 1280, 720));
        monitor.posInSrceenMangeDlg = monitor.position;
        ZCMD::executeCommand(ZCMD::ZCommandPtr(
            new CmdImpl::Monitor::AddMonitor(ZSafeObjectRegistry::createGuid(), monitor, false)));
        st_MonitorInfoStru screen = monitor;
        screen.name = QStringLiteral("屏幕-") + name;
        screen.address.clear();
        ZCMD::executeCommand(
            ZCMD::ZCommandPtr(new CmdImpl::Monitor::AddScreen(ZSafeObjectRegistry::createGuid(), screen)));
    };
    addMonitor(QStringLiteral("Monitor1"), QString(), 0);
    addMonitor(QStringLiteral("Monitor2"), kDisplayAddress, 1280);
    ASSERT_EQ(monitors->monitorCount(), 2);

    projecttest::TipAnswerer answerer;
    projects->syncProjectToHosts({kDisplayHost});
    const QStringList shown = receiverFile(QStringLiteral("shown")).split(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QStringLiteral("monitor Monitor2 127.0.0.1 0")))
        << "the display host's own monitor is local there\n" << qPrintable(shown.join(QLatin1Char('\n')));
    EXPECT_TRUE(shown.contains(QStringLiteral("monitor Monitor1 127.0.0.3 1")))
        << "the master's monitor is the master's\n" << qPrintable(shown.join(QLatin1Char('\n')));
    EXPECT_TRUE(shown.contains(QStringLiteral("screen 屏幕-Monitor2 1"))) << "Monitor2's screen is on its output";
    EXPECT_TRUE(shown.contains(QStringLiteral("screen 屏幕-Monitor1 0"))) << "the master's screen is not";
    EXPECT_TRUE(shown.contains(QStringLiteral("stored Monitor1 Monitor2"))) << "the stored copy holds both";
}

// A master that pushes its project with hostile saved state (as a damaged or hostile host would
// send it): the receiver opens the project without that state, keeps the rest (the clip and the
// art text's words), and holds no more memory than a host does.
struct HostileState
{
    const char *name;
    std::function<QByteArray()> state;
};

void PrintTo(const HostileState &c, std::ostream *out)
{
    *out << c.name;
}

class HostileStatePush : public TwoHostSync, public ::testing::WithParamInterface<HostileState>
{
};

// 16000 x 16000 pixels: about 6 MB as a file, 1 GB decoded
QByteArray pictureBomb()
{
    return zvtest::zeroPng(16000, 16000);
}

const HostileState kHostileStates[] = {
    {"ListBomb", [] { return zvtest::containerBomb(QStringLiteral("a"), 9); }},
    {"MapBomb", [] { return zvtest::containerBomb(QStringLiteral("a"), 8); }},
    {"PictureValueBomb", [] { return zvtest::pictureValue(QStringLiteral("a"), pictureBomb()); }},
    {"ArtTextTextureBomb", [] { return zvtest::bytesValue(kWordsId, zvtest::artTextLook(kWordsText, pictureBomb())); }},
};

// The most the receiving host may hold resident: a sanitized test host held 410 to 670 MB with
// these states; one decoded picture bomb adds 1 GB on top
constexpr qint64 kPeakLimitKb = 1100 * 1024;

TEST_P(HostileStatePush, TheReceiverOpensTheProjectWithoutTheStateAndKeepsTheRest)
{
    projects->newProject(master.filePath(QStringLiteral("show.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
    ZMediaGroup *group = ZMediaManager::instance()->topGroup(1);
    ASSERT_NE(group, nullptr);
    const QString clip = master.filePath(QStringLiteral("clip.png"));
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(clip));
    ASSERT_NE(ZMediaManager::instance()->createFileItem(group, kClipId, MT_Picture, clip), nullptr);
    ZColofulWordMediaItem *words = ZColofulWordMediaItem::create(kWordsId, group);
    ASSERT_NE(words, nullptr);
    ColorfulWord::ZColorfulWordParam look = words->settings();
    look.text = kWordsText;
    words->applySettings(look);

    ASSERT_TRUE(connectReceiver(QStringLiteral("state-receiver")));
    ZDataPack pack = projects->syncPack();
    ZDataPack serialization = pack.child(0).child(11);
    ASSERT_EQ(serialization.name(), QStringLiteral("Serialization"));
    serialization.setValue(QStringLiteral("data"), QString::fromLatin1(GetParam().state().toBase64()));
    hostLink()->sendCommand({kReceiver}, ZReadyWait::PushedProject, pack);

    const QStringList state = receiverFile(QStringLiteral("state")).split(QLatin1Char('|'));
    ASSERT_EQ(state.size(), 5) << "the receiver reported nothing (exit " << child.exitCode() << ")";
    EXPECT_EQ(state.at(0), QStringLiteral("1")) << "the pushed project did not open";
    EXPECT_EQ(state.at(1), QStringLiteral("1")) << "the clip is gone";
    if (QByteArray(GetParam().name) == "ArtTextTextureBomb")
        EXPECT_EQ(state.at(2), kWordsText) << "the art text's look is gone with its texture";
    else
        EXPECT_NE(state.at(2), QStringLiteral("no art text")) << "the art text is gone";
    EXPECT_EQ(state.at(3), QStringLiteral("1")) << "a texture beyond the limit was decoded";
    RecordProperty("receiver_peak_resident_kb", state.at(4).toStdString());
    EXPECT_LT(state.at(4).toLongLong(), kPeakLimitKb) << "the receiver held " << qPrintable(state.at(4)) << " kB at most";
}

INSTANTIATE_TEST_SUITE_P(States, HostileStatePush, ::testing::ValuesIn(kHostileStates),
                         [](const ::testing::TestParamInfo<HostileState> &info) { return std::string(info.param.name); });

} // namespace projectsynchoststest
