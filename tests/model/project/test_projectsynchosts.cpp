// A project handed to a second host over the real network, the receiver a process of its own:
// the picture optimisation the master runs with (on or off, and the optimiser's target size)
// reaches the receiver with the project.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "actions/media/cmdsetimageautooptimize.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmessageids.h"
#include "base/core/zmsgengine.h"
#include "drivers/hosts/zsdnetwork.h"
#include "model/media/zpictureoptimize.h"
#include "model/project/document/zprojectmanager.h"
#include "projecttestutil.h"
#include "zconfiger.h"
#include "zconfigkeys.h"
#include "zlauncherclient.h"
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

// The receiving host: a slave of its own store, optimisation off at the optimiser's first size.
// It writes "listening" once it listens and "optimised" with "<on> <width> <height>" once the
// project the master sent is open the second time (updated in place); it ends when the master
// lets go.
int receivingHost()
{
    Openings openings;
    ZConfiger *config = ZConfiger::instance();
    projecttest::plainProgramSettings(config);
    config->setConfigValue(ZConfigKey::ImageOptimize, false);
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
    const bool opened = zvtest::waitUntil([&] { return openings.count >= 2 && projects->isProjectOpen(); }, 60000);
    QFile state(QDir::current().filePath(QStringLiteral("optimised.part")));
    if (state.open(QIODevice::WriteOnly)) {
        const QSize size = ZPictureOptimize::instance()->defaultSize();
        state.write(QStringLiteral("%1 %2 %3")
                        .arg(int(opened && config->getConfigBool(ZConfigKey::ImageOptimize)))
                        .arg(size.width())
                        .arg(size.height())
                        .toUtf8());
        state.close();
        QFile::rename(state.fileName(), QDir::current().filePath(QStringLiteral("optimised")));
    }
    zvtest::waitUntil([&] { return client.connection(kMaster) == nullptr; }, 60000);
    ZSDNetwork::instance()->setClient(nullptr);
    projects->closeWithoutAsking();
    projects->setProjectState(ZProjectManager::NoProject);
    // The engine ran here: its threads must be gone before the exit handlers destroy what they use
    const QByteArray report = QFile::encodeName(QDir::current().filePath(QStringLiteral("threads-at-exit")));
    qstrncpy(exitReportPath, report.constData(), sizeof exitReportPath);
    std::fprintf(stderr, "receiver: %d render threads before its end\n", renderThreadsRunning());
    std::atexit(&reportThreadsAtExit);
    return opened ? 0 : 1;
}
const zvtest::ChildRole receiverRole("project-receiver", &receivingHost);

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
        if (client)
            client->disconnectFrom(kReceiver);
        if (child.state() != QProcess::NotRunning && !child.waitForFinished(30000))
            child.kill();
        ZSDNetwork::instance()->setClient(nullptr);
        client.reset();
        projects->closeWithoutAsking();
        projects->setProjectState(ZProjectManager::NoProject);
        config->setConfigValue(ZConfigKey::ImageOptimize, keptOptimise);
        ZPictureOptimize::instance()->setDefaultSize(keptSize.width(), keptSize.height());
    }

    // The receiver started and connected as this host's slave.
    bool connectReceiver()
    {
        const quint16 port = quint16(zvtest::freeLoopbackPort(SOCK_STREAM));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZV_TEST_CHILD"), QStringLiteral("project-receiver"));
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
        client = std::make_unique<ZLauncherClient>(QStringLiteral("master"), 2, QMap<QString, ZDataPack>(),
                                                   zvGroupOptions(kGroupKey, QStringLiteral("Master"), {port}));
        client->start();
        ZSDNetwork::instance()->setClient(client.get());
        client->connectTo(kReceiver, 8);
        return zvtest::waitUntil([&] { return client->isConnected(kReceiver, 8); }, 20000);
    }
    // What the receiver reported once the project was open: "<on> <width> <height>".
    QString receiverState()
    {
        const QString path = receiverFolder.filePath(QStringLiteral("optimised"));
        zvtest::waitUntil([&] { return QFileInfo::exists(path) || child.state() == QProcess::NotRunning; }, 60000);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir master;
    QTemporaryDir receiverFolder;
    ZConfiger *config = ZConfiger::instance();
    ZProjectManager *projects = ZProjectManager::instance();
    std::unique_ptr<ZLauncherClient> client;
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
    EXPECT_EQ(receiverState().toStdString(), "1 1920 1080")
        << "the receiver's optimisation and target size after the project came";

    // Let go: the receiver ends, and its engine's threads had ended before its exit handlers ran
    client->disconnectFrom(kReceiver);
    ASSERT_TRUE(child.waitForFinished(60000));
    QFile threads(receiverFolder.filePath(QStringLiteral("threads-at-exit")));
    ASSERT_TRUE(threads.open(QIODevice::ReadOnly)) << "the receiver's exit handler wrote no report";
    EXPECT_EQ(threads.readAll().toStdString(), "0") << "render threads still running at the receiver's exit";
}

} // namespace projectsynchoststest
