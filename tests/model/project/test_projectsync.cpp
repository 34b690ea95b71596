// Handing a project to another host: the sync pack, the receiving host's handlers 11002, 10015
// and 10009, and the reload in place. Two folders stand for the two hosts: the master's show
// folder with its media, and the receiver's folder of received copies.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <thread>
#include <gtest/gtest.h>

#include "projecttestutil.h"
#include "model/audio/zaudioplaymanager.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmessages.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/dialogs/panels/zfiletransferpage.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "model/project/document/zproject.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "base/core/zsafeobjectregistry.h"
#include "../stage/testcontainer.h"
#include "zvscriptedclient.h"
#include "zvtestenv.h"
#include "drivers/hosts/zsdnetwork.h"
#include "actions/commands/zsyssetting.h"
#include "model/project/timecode/ztimecodemanager.h"
#include "actions/user/zusercallerimpl.h"

class ProjectSync : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(master.isValid());
        ASSERT_TRUE(receiver.isValid());
        projecttest::plainProgramSettings(config);
        config->setConfigValue(QStringLiteral("CachePath"), receiver.path());
    }
    void TearDown() override
    {
        projects->closeWithoutAsking();
        projects->setProjectState(ZProjectManager::NoProject);
        config->setConfigValue(QStringLiteral("CachePath"), QString());
    }

    // The master's project with one picture from its show folder and one picture in its table.
    QString masterProject()
    {
        projects->newProject(master.filePath(QStringLiteral("show.Vox")), QStringLiteral("空白工程"));
        const QString clip = master.filePath(QStringLiteral("clip.png"));
        QImage image(64, 36, QImage::Format_RGB32);
        // Contents of its own, so that no other test's file has the same key
        image.fill(QColor::fromRgb(quint32(QRandomGenerator::global()->generate())));
        image.setText(QStringLiteral("id"), ZSafeObjectRegistry::createGuid());
        EXPECT_TRUE(image.save(clip));
        ZMediaGroup *group = ZMediaManager::instance()->topGroup(1);
        EXPECT_NE(group, nullptr);
        if (group)
            EXPECT_NE(ZMediaManager::instance()->createFileItem(group, ZSafeObjectRegistry::createGuid(), MT_Picture, clip),
                      nullptr);
        QPixmap cover(8, 8);
        cover.fill(Qt::red);
        projects->setProjectImage(QStringLiteral("cover"), cover);
        return clip;
    }

    static QVariant request(int id, const ZDataPack &pack = ZDataPack())
    {
        return ZvScriptedClient::handle(id, pack);
    }
    static ZDataPack syncIdPack(const QString &id)
    {
        ZDataPack pack;
        pack.setValue(ZDataPack::indexedKey(0), id);
        return pack;
    }
    // The pack as it travels: its binary form.
    static ZDataPack sent(const ZDataPack &pack)
    {
        bool ok = false;
        ZDataPack received = ZDataPack::fromByteArray(pack.toByteArray(), &ok);
        EXPECT_TRUE(ok);
        return received;
    }
    static QList<ZDataPack> filePacks(const ZDataPack &project)
    {
        QList<ZDataPack> files;
        ZProjectFile::forEachFilePack(project, ZProjectFile::fileMediaTypes(), [&files](ZDataPack file) { files << file; });
        return files;
    }

    QTemporaryDir master;
    QTemporaryDir receiver;
    ZConfiger *config = ZConfiger::instance();
    ZProjectManager *projects = ZProjectManager::instance();
};

TEST_F(ProjectSync, TheThreeHandlersAreInTheNetworksMap)
{
    for (int id : {10009, 10015, 11002})
        EXPECT_TRUE(bool(ZSDNetwork::requestHandlers().value(id))) << id;
}

TEST_F(ProjectSync, WithoutAProjectNothingIsMissingAndEverySyncIdIsNew)
{
    EXPECT_TRUE(projects->syncPack().isEmpty());
    EXPECT_TRUE(request(10009).toStringList().isEmpty());
    const QString first = projects->syncId();
    EXPECT_TRUE(ZProjectManager::isProjectGuid(first));
    EXPECT_NE(first, projects->syncId());
    EXPECT_FALSE(request(10015, syncIdPack(first)).toBool());
}

TEST_F(ProjectSync, TheSyncPackCarriesContentRecordsPicturesAndCacheState)
{
    const QString clip = masterProject();
    const ZDataPack pack = sent(projects->syncPack());
    ASSERT_EQ(pack.childCount(), 3);
    const ZDataPack project = pack.child(0);
    EXPECT_EQ(project.value(QStringLiteral("guid")).toString(), projects->projectGuid());
    EXPECT_TRUE(ZProjectManager::isProjectGuid(project.runtimeValue(QStringLiteral("syncid")).toString()));
    EXPECT_NE(project.runtimeValue(QStringLiteral("syncid")), sent(projects->syncPack()).child(0).runtimeValue("syncid"))
        << "every pack has its own sync id";

    const QList<ZDataPack> files = filePacks(project);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().value(QStringLiteral("path")).toString(), clip);
    EXPECT_EQ(files.first().runtimeValue(QStringLiteral("md5")).toByteArray().size(), 16);
    EXPECT_EQ(files.first().runtimeValue(QStringLiteral("size")).toLongLong(), QFileInfo(clip).size());
    EXPECT_EQ(files.first().runtimeValue(QStringLiteral("suffix")).toString(), QStringLiteral("png"));
    EXPECT_TRUE(files.first().runtimeValue(QStringLiteral("lastModified")).toDateTime().isValid());

    const QMap<QString, QPixmap> images = ZProject::readImageTable(pack.child(1));
    ASSERT_EQ(images.keys(), QStringList{QStringLiteral("cover")});
    EXPECT_EQ(images.first().size(), QSize(8, 8));
    EXPECT_TRUE(pack.child(2).isValid());
}

TEST_F(ProjectSync, PictureTableKeepsOnlyPlainNamesAndToleratesAnEntryWithoutPicture)
{
    QMap<QString, QPixmap> images;
    images.insert(QStringLiteral("a"), QPixmap(2, 2));
    images.insert(QStringLiteral("../escape"), QPixmap(2, 2));
    ZDataPack table = ZProject::packImageTable(images);
    ZDataPack bare;
    bare.setValue(ZDataPack::indexedKey(0), QStringLiteral("b"));
    table.child(0).appendChild(bare);
    const QMap<QString, QPixmap> read = ZProject::readImageTable(sent(table));
    EXPECT_EQ(read.keys(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(read.value(QStringLiteral("b")).isNull());
    EXPECT_TRUE(ZProject::readImageTable(ZDataPack()).isEmpty());
}

TEST_F(ProjectSync, LoopbackMonitorsPointAtTheMaster)
{
    struct Case
    {
        QString address;
        QString expected;
    };
    const QList<Case> cases = {
        {QString(), QStringLiteral("10.1.2.3")},
        {QStringLiteral("127.0.0.1"), QStringLiteral("10.1.2.3")},
        {QStringLiteral(" 127.0.0.1:5000 "), QStringLiteral("10.1.2.3")},
        {QStringLiteral("10.9.9.9:5000"), QStringLiteral("10.9.9.9:5000")},
    };
    ZDataPack project;
    ZDataPack layout = projecttest::childOf(project, QStringLiteral("MonitorLayout"));
    ZDataPack monitors = projecttest::childOf(projecttest::childOf(layout, QStringLiteral("Zorvane")), "Monitors");
    ZDataPack elsewhere = projecttest::childOf(projecttest::childOf(project, QStringLiteral("Programs")), "monitor");
    QList<ZDataPack> packs;
    for (const Case &c : cases) {
        packs << projecttest::childOf(monitors, QStringLiteral("monitor"));
        packs.last().setValue(QStringLiteral("address"), c.address);
    }
    ZProject::pointMonitorsAtHost(project, QStringLiteral("10.1.2.3"));
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(packs.at(i).value(QStringLiteral("address")).toString(), cases.at(i).expected) << i;
    EXPECT_FALSE(elsewhere.contains(QStringLiteral("address"))) << "only the monitor layout is visited";
}

TEST_F(ProjectSync, AReceivedProjectOpensFromTheCacheIsWrittenAndListsWhatItLacks)
{
    const QString clip = masterProject();
    const QString guid = projects->projectGuid();
    const ZDataPack pack = sent(projects->syncPack());
    const QString syncId = pack.child(0).runtimeValue(QStringLiteral("syncid")).toString();
    projects->closeWithoutAsking();
    // The receiving host does not have the master's file
    const QString away = master.filePath(QStringLiteral("away.png"));
    ASSERT_TRUE(QFile::rename(clip, away));

    projecttest::MessageLog log({1158, 1159, 1160});
    ASSERT_TRUE(request(11002, pack).toBool());
    ASSERT_TRUE(projects->isProjectOpen());
    EXPECT_EQ(projects->projectGuid(), guid);
    const QString file = ZProjectManager::dataFolderFor(guid) + QStringLiteral("/Project.Vox");
    EXPECT_EQ(projects->projectPath(), file);
    EXPECT_TRUE(log.ids.contains(1158));

    // Written at once, without the run-time attributes
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray xml = written.readAll();
    for (const char *runtime : {"syncid", "send_path", "md5", "lastModified"})
        EXPECT_FALSE(xml.contains(runtime)) << runtime;
    EXPECT_TRUE(QFileInfo::exists(ZProjectManager::dataFolderFor(guid) + QStringLiteral("/thumbnail/cover.jpg")));

    EXPECT_TRUE(request(10015, syncIdPack(syncId)).toBool());
    EXPECT_FALSE(request(10015, syncIdPack(ZSafeObjectRegistry::createGuid())).toBool());
    EXPECT_EQ(projects->syncId(), syncId);

    EXPECT_EQ(request(10009).toStringList(), QStringList{clip}) << "the master's path is asked for";
    const QList<ZDataPack> files = filePacks(projects->currentProject()->loadedPack());
    ASSERT_EQ(files.size(), 1);
    const QString local = files.first().value(QStringLiteral("path")).toString();
    EXPECT_EQ(QFileInfo(local).absolutePath(), QDir(receiver.path()).absolutePath()) << "a received copy";
    EXPECT_EQ(files.first().runtimeValue(QStringLiteral("send_path")).toString(), clip);
    // The transfer delivers the file where the cache expects it
    ASSERT_TRUE(QFile::copy(away, local)) << local.toStdString();
    EXPECT_TRUE(request(10009).toStringList().isEmpty());
}

TEST_F(ProjectSync, AReceivedProjectThatCannotBeWrittenStaysOpenButOutOfTheRecentList)
{
    masterProject();
    const QString guid = projects->projectGuid();
    const ZDataPack pack = sent(projects->syncPack());
    projects->closeWithoutAsking();
    // A folder where the file should go: the write fails even for a privileged user
    const QString file = ZProjectManager::dataFolderFor(guid) + QStringLiteral("/Project.Vox");
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    ASSERT_TRUE(request(11002, pack).toBool());
    EXPECT_TRUE(projects->isProjectOpen()) << "the show runs from what was received";
    EXPECT_EQ(projects->projectGuid(), guid);
    QVector<st_RecentProjectStru> recent;
    ZProjectRecorder::instance()->projects(recent);
    for (const st_RecentProjectStru &entry : recent)
        EXPECT_NE(entry.path, file) << "a file that does not exist is not listed";
}

TEST_F(ProjectSync, TheOpenProjectReloadsInPlaceAndAnotherIsClosedFirst)
{
    masterProject();
    const ZDataPack pack = sent(projects->syncPack());
    ASSERT_TRUE(request(11002, pack).toBool());
    const int items = ZMediaManager::instance()->itemCount();
    ASSERT_GT(items, 0);

    {
        projecttest::MessageLog log({1153, 1158, 1159, 1160});
        const ZDataPack again = sent(projects->syncPack());
        ASSERT_TRUE(request(11002, again).toBool());
        EXPECT_EQ(log.ids, (QList<int>{1153, 1158})) << "no close sequence";
        EXPECT_EQ(ZMediaManager::instance()->itemCount(), items) << "the library is kept";
        EXPECT_EQ(projects->syncId(), again.child(0).runtimeValue(QStringLiteral("syncid")).toString());
        EXPECT_TRUE(projects->isProjectOpen());
        EXPECT_EQ(ZProject::liveCount(), 1);
    }
    {
        // Another project's pack closes this one first
        ZDataPack other = sent(projects->syncPack());
        other.child(0).setValue(QStringLiteral("guid"), ZSafeObjectRegistry::createGuid().toUpper());
        projecttest::MessageLog log({1159, 1160});
        ASSERT_TRUE(request(11002, other).toBool());
        EXPECT_EQ(log.ids, (QList<int>{1159, 1160}));
        EXPECT_EQ(projects->projectGuid(), other.child(0).value(QStringLiteral("guid")).toString());
    }
}

TEST_F(ProjectSync, AReloadKeepsUnchangedMediaFollowsTheLibraryAndTakesTheMusicAgain)
{
    const QString clip = masterProject();
    ZMediaManager *media = ZMediaManager::instance();
    ZAudioPlayManager *audio = ZAudioPlayManager::instance();
    ZTimeCodeManager *timeCode = ZTimeCodeManager::instance();
    const QString song = master.filePath(QStringLiteral("song.mp3"));
    const QString songGuid = ZSafeObjectRegistry::createGuid();
    audio->addAudioItem(songGuid, song);
    ASSERT_TRUE(request(11002, sent(projects->syncPack())).toBool());
    ZMediaItemBase *kept = media->findItemByPath(clip);
    ASSERT_NE(kept, nullptr);
    const ZDataPack pack = sent(projects->syncPack());

    // Meanwhile this host changed: another picture, other music, a time-code sequence
    const QString extra = master.filePath(QStringLiteral("extra.png"));
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(extra));
    ASSERT_NE(media->createFileItem(media->topGroup(1), ZSafeObjectRegistry::createGuid(), MT_Picture, extra), nullptr);
    audio->stop();
    audio->addAudioItem(ZSafeObjectRegistry::createGuid(), master.filePath(QStringLiteral("other.mp3")));
    TimeCodePreplansOrder__ sequence;
    sequence.name = QStringLiteral("预案序列1");
    sequence.guid = ZSafeObjectRegistry::createGuid();
    timeCode->addTimeCodePreplansOrder(sequence);

    projecttest::MessageLog log({1153, 1158, 1159, 1160});
    ASSERT_TRUE(request(11002, pack).toBool());
    EXPECT_EQ(log.ids, (QList<int>{1153, 1158}));
    EXPECT_EQ(media->findItemByPath(clip), kept) << "an unchanged item is the same object";
    EXPECT_EQ(media->findItemByPath(extra), nullptr) << "the library follows the received project";
    ASSERT_EQ(audio->playList().size(), 1);
    EXPECT_EQ(audio->playList().first().guid, songGuid);
    ASSERT_EQ(timeCode->timeCodePreplansOrders().size(), 1) << "the time code is not reloaded";
    EXPECT_EQ(timeCode->timeCodePreplansOrders().first().guid, sequence.guid);
    timeCode->clearTimeCodePreplans();
    audio->stop();
}

TEST_F(ProjectSync, TheDisplayProgramAsksOnlyForWhatItsOwnMonitorsShow)
{
    const QString clip = masterProject();
    const ZDataPack pack = sent(projects->syncPack());
    projects->closeWithoutAsking();
    ASSERT_TRUE(QFile::rename(clip, master.filePath(QStringLiteral("away.png"))));
    ASSERT_TRUE(request(11002, pack).toBool());
    EXPECT_EQ(request(10009).toStringList(), QStringList{clip});
    // No pre-plan puts the picture on a monitor of this host
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Display"));
    EXPECT_TRUE(ZMediaManager::instance()->mediaOfLocalPrePlans().isEmpty());
    EXPECT_TRUE(request(10009).toStringList().isEmpty());
    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Vox"));
}

TEST_F(ProjectSync, APackWhoseGuidIsNoGuidChangesNothing)
{
    masterProject();
    const QString guid = projects->projectGuid();
    ZDataPack pack = sent(projects->syncPack());
    for (const QString &bad : {QStringLiteral("../../etc"), QString()}) {
        pack.child(0).setValue(QStringLiteral("guid"), bad);
        EXPECT_FALSE(request(11002, pack).toBool()) << bad.toStdString();
        EXPECT_EQ(projects->projectGuid(), guid);
        EXPECT_TRUE(projects->isProjectOpen());
    }
    pack.child(0).setValue(QStringLiteral("guid"), guid);
    projects->setProjectState(ZProjectManager::Opening);
    EXPECT_FALSE(request(11002, pack).toBool()) << "busy opening";
    projects->setProjectState(ZProjectManager::Opened);
}

namespace projectsynctest {

// The other hosts as the master sees them: records what it sends and answers as told.
class ScriptedHosts : public ZvScriptedClient
{
public:
    // One-way requests log one line per command with its hosts; awaited ones are answered
    void sendRequest(QSharedPointer<ZNetFuture> future, const QString &name, int id, const ZDataPack &pack,
                     bool retry) override
    {
        Q_UNUSED(retry)
        if (!future) {
            if (lastCommandId == id && lastCommand.isSameNode(pack)) {
                log.last() += QLatin1Char(',') + name;
                return;
            }
            log << QStringLiteral("command %1 %2").arg(id).arg(name);
            commands.insert(id, pack);
            lastCommandId = id;
            lastCommand = pack;
            return;
        }
        lastCommandId = 0;
        log << QStringLiteral("ask %1 %2 %3").arg(id).arg(name).arg(future->waitTime());
        // The settings for the hosts are queued by now
        for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands()) {
            if (auto *setting = dynamic_cast<CmdImpl::GlobalCtrl::SysSetting *>(command.data()))
                queuedSettings = setting->values();
        }
        future->setResult(missing.value(name));
    }
    void sendToNames(QSharedPointer<ZNetFuture> future, const QStringList &names, int id, const ZDataPack &pack,
                     bool retry) override
    {
        Q_UNUSED(retry)
        lastCommandId = 0;
        log << QStringLiteral("all %1 %2 %3").arg(id).arg(names.join(QLatin1Char(','))).arg(future->waitTime());
        askedSyncId = pack.value(ZDataPack::indexedKey(0)).toString();
        if (duringWait)
            duringWait();
        future->setResult(confirm);
    }
    void sendFiles(const QString &name, const QStringList &paths) override
    {
        sentFiles.insert(name, paths);
        if (!transferTo.isEmpty())
            transfers.emplace_back([this, name, paths] { copyFiles(name, paths); });
    }
    ~ScriptedHosts() override { joinTransfers(); }
    void joinTransfers()
    {
        for (std::thread &transfer : transfers)
            transfer.join();
        transfers.clear();
    }
    // Copies the files into the folder in quarters, reporting as a transfer channel does.
    void copyFiles(const QString &name, const QStringList &paths)
    {
        zmsg::post<ZMsg::TransferFiles>(nullptr, ZFileTransferPage::FilesAdded(name, paths));
        for (const QString &path : paths) {
            zmsg::post<ZMsg::TransferFileStarted>(nullptr, std::pair<QString, QString>(name, path));
            QFile source(path);
            QFile target(QDir(transferTo).filePath(QFileInfo(path).fileName()));
            const bool opened = source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly);
            const qint64 size = source.size();
            const qint64 chunk = qMax<qint64>(1, size / 4);
            qint64 done = 0;
            while (opened && done < size) {
                const QByteArray bytes = source.read(chunk);
                if (bytes.isEmpty() || target.write(bytes) != bytes.size())
                    break;
                done += bytes.size();
                zmsg::post<ZMsg::TransferProgress>(
                    nullptr, ZFileTransferPage::FileProgress(name, path, done * 100 / size, bytes.size()));
            }
            target.close();
            zmsg::post<ZMsg::TransferFileDone>(nullptr,
                                               ZFileTransferPage::FileFinished(name, path, opened && done == size, 0));
        }
        zmsg::post<ZMsg::TransferHostDone>(nullptr, ZFileTransferPage::HostFinished(name));
    }
    void abortTransfers(const QString &name) override
    {
        lastCommandId = 0;
        log << QStringLiteral("abort ") + name;
    }

    QStringList log;
    QMap<int, ZDataPack> commands;
    QString askedSyncId;
    bool confirm = true;
    std::function<void()> duringWait;
    QMap<QString, QVariant> missing;
    QMap<QString, QStringList> sentFiles;
    QString transferTo;
    QVariantMap queuedSettings;
    std::vector<std::thread> transfers;
    int lastCommandId = 0;
    ZDataPack lastCommand;
};

// The master with its scripted hosts as the network's client for the test.
template <class Hosts>
class WithHosts : public ProjectSync
{
protected:
    void SetUp() override
    {
        ProjectSync::SetUp();
        former = network->client();
        formerRole = network->role();
        network->setClient(&hosts);
    }
    void TearDown() override
    {
        network->setClient(former);
        network->setRole(formerRole);
        ProjectSync::TearDown();
    }

    ZSDNetwork *network = ZSDNetwork::instance();
    ZClient *former = nullptr;
    int formerRole = 0;
    Hosts hosts;
};

class MasterSync : public WithHosts<ScriptedHosts>
{
protected:
    const QStringList names{QStringLiteral("b:5000"), QStringLiteral("c:5000")};
};

} // namespace projectsynctest

using namespace projectsynctest;

TEST_F(MasterSync, NothingHappensWithoutAProjectOrHosts)
{
    projects->syncProjectToHosts(names);
    masterProject();
    projects->syncProjectToHosts({});
    EXPECT_TRUE(hosts.log.isEmpty());
}

TEST_F(MasterSync, ConfirmedHostsGetTheirMissingFilesOnly)
{
    const QString clip = masterProject();
    network->setRole(2);
    hosts.missing.insert(names.at(0), QStringList{clip, QStringLiteral("/etc/passwd"), clip});
    hosts.missing.insert(names.at(1), QStringList());
    projecttest::MessageLog messages({2502, 2503, 2527});
    // The master follows the transfers in a dialog; Cancel aborts them
    projecttest::TipAnswerer answerer;
    QString dialogTitle;
    answerer.onOtherDialog = [&](QDialog *dialog) {
        auto *frame = dialog->findChild<ZFrameDialog *>();
        if (!frame || !frame->findChild<ZFileTransferPage *>())
            return;
        dialogTitle = frame->windowTitle();
        EXPECT_EQ(frame->width(), 600);
        frame->button(ZFrameDialog::Cancel)->click();
    };
    projects->syncProjectToHosts(names);

    EXPECT_EQ(hosts.log, (QStringList{"abort b:5000", "abort c:5000", "command 11002 b:5000,c:5000",
                                      "all 10015 b:5000,c:5000 120000", "command 11006 b:5000,c:5000", "command 11005 b:5000,c:5000",
                                      "ask 10009 b:5000 10000", "ask 10009 c:5000 10000", "abort b:5000",
                                      "abort c:5000"}));
    EXPECT_EQ(dialogTitle, QStringLiteral("更新"));
    // The hosts take over thirteen settings, queued as one settings command
    const QVariantMap pushed = hosts.queuedSettings;
    EXPECT_EQ(pushed.keys(), (QStringList{"AudioMode", "AutoCachePreplan", "CanvasPreviewMode", "FPS", "FPSFixed",
                                          "OutputSlogan", "OutputTop", "PPTImageMode", "SwitchEffLen", "SyncFPS",
                                          "YUV", "enableRym", "enableZAR"}));
    EXPECT_EQ(pushed.value("OutputSlogan").type(), QVariant::String);
    EXPECT_EQ(pushed.value("FPS").type(), QVariant::Int);
    EXPECT_EQ(pushed.value("OutputTop").type(), QVariant::Bool);
    EXPECT_EQ(hosts.askedSyncId, hosts.commands.value(11002).child(0).runtimeValue("syncid").toString());
    EXPECT_EQ(hosts.commands.value(11002).child(0).value("guid").toString(), projects->projectGuid());
    EXPECT_EQ(hosts.sentFiles.value(names.at(0)), QStringList{clip}) << "only the project's own files leave";
    EXPECT_FALSE(hosts.sentFiles.contains(names.at(1)));
    EXPECT_EQ(messages.ids, (QList<int>{2502, 2503, 2527}));
    EXPECT_FALSE(ZProjectManager::isSynchronising());
}

TEST_F(MasterSync, UnconfirmedHostsGetAWarningAndNoFilesAndASecondCallWaits)
{
    const QString clip = masterProject();
    network->setRole(4);
    hosts.confirm = false;
    hosts.missing.insert(names.at(0), QStringList{clip});
    int nested = 0;
    hosts.duringWait = [&] {
        EXPECT_TRUE(ZProjectManager::isSynchronising());
        projects->syncProjectToHosts(names);
        ++nested;
    };
    projecttest::TipAnswerer tips;
    projects->syncProjectToHosts(names);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(hosts.log.filter(QStringLiteral("command 11002")).size(), 1) << "the second call did nothing";
    EXPECT_TRUE(hosts.log.contains(QStringLiteral("command 11005 b:5000,c:5000"))) << "a backup is not the master";
    EXPECT_TRUE(hosts.log.filter(QStringLiteral("ask")).isEmpty());
    EXPECT_TRUE(hosts.sentFiles.isEmpty());
    EXPECT_EQ(tips.seen, QStringList{QStringLiteral("警告|同步工程超时，请重试")});
    EXPECT_EQ(tips.shapes, QStringList{QStringLiteral("Ok|Ok")});
    EXPECT_FALSE(ZProjectManager::isSynchronising());
}

TEST_F(MasterSync, TheDialogFollowsTheTransferUntilItCompletes)
{
    const QString clip = masterProject();
    QTemporaryDir peer;
    ASSERT_TRUE(peer.isValid());
    network->setRole(2);
    hosts.transferTo = peer.path();
    hosts.missing.insert(names.at(0), QStringList{clip});
    projecttest::MessageLog progress({2526});
    projecttest::TipAnswerer answerer;
    TransferFileInfoPtr shown;
    int hostState = -1;
    answerer.onOtherDialog = [&](QDialog *dialog) {
        auto *frame = dialog->findChild<ZFrameDialog *>();
        auto *page = frame ? frame->findChild<ZFileTransferPage *>() : nullptr;
        if (!page || frame->button(ZFrameDialog::Cancel)->text() != QStringLiteral("完成"))
            return;
        shown = page->fileInfo(names.at(0), clip);
        hostState = page->hostState(names.at(0));
        frame->button(ZFrameDialog::Cancel)->click();
    };
    projects->syncProjectToHosts(names);
    hosts.joinTransfers();

    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->progress, 100);
    EXPECT_EQ(shown->state, 1);
    EXPECT_FALSE(shown->failed);
    EXPECT_EQ(hostState, 1);
    EXPECT_GE(progress.ids.size(), 4) << "the progress came in steps";
    QFile source(clip);
    QFile copy(QDir(peer.path()).filePath(QFileInfo(clip).fileName()));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), source.readAll());
    EXPECT_EQ(hosts.log.mid(hosts.log.size() - 2), (QStringList{"abort b:5000", "abort c:5000"}))
        << "the finished dialog's button still aborts";
}

TEST_F(MasterSync, AnotherHostShowsTheDialogOnlyForADisplayHost)
{
    const QString clip = masterProject();
    // A slave that updates the hosts behind it
    network->setRole(8);
    const QStringList display{QStringLiteral("display-host:5000")};
    ZNetData node;
    node.role = 16;
    hosts.nodes.insert(display.first(), node);
    int dialogs = 0;
    projecttest::TipAnswerer answerer;
    answerer.onOtherDialog = [&](QDialog *dialog) {
        if (auto *frame = dialog->findChild<ZFrameDialog *>()) {
            ++dialogs;
            frame->button(ZFrameDialog::Cancel)->click();
        }
    };
    hosts.missing.insert(names.at(0), QStringList{clip});
    projects->syncProjectToHosts(names);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(hosts.sentFiles.value(names.at(0)), QStringList{clip});

    hosts.missing.insert(display.first(), QStringList{clip});
    projects->syncProjectToHosts(display);
    EXPECT_EQ(dialogs, 1);
    // Nobody lacks a file: no dialog even for the master
    network->setRole(2);
    hosts.missing.clear();
    projects->syncProjectToHosts(names);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(MasterSync, TheTopHostHandsOverThePlayProgressAndEveryPushingHostAlignsTheReceivers)
{
    const QString clip = masterProject();
    // The two hosts the pushing host lists: a backup and a slave
    ZNetData backup, slave;
    backup.role = 4;
    slave.role = 8;
    hosts.nodes.insert(names.at(0), backup);
    hosts.nodes.insert(names.at(1), slave);
    const struct
    {
        int role;
        QStringList commands;
        bool dialog;
    } rows[] = {
        {1, {"command 11006 b:5000,c:5000"}, true},                                // a control end: no shared clock
        {2, {"command 11006 b:5000,c:5000", "command 11005 b:5000,c:5000"}, true}, // the master
        {4, {"command 11005 b:5000,c:5000"}, false},                               // a backup
        {8, {"command 11005 b:5000,c:5000"}, false},                               // a slave
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.role);
        network->setRole(row.role);
        hosts.log.clear();
        hosts.commands.clear();
        hosts.missing.insert(names.at(0), QStringList{clip});
        int dialogs = 0;
        projecttest::TipAnswerer answerer;
        answerer.onOtherDialog = [&](QDialog *dialog) {
            if (auto *frame = dialog->findChild<ZFrameDialog *>()) {
                ++dialogs;
                EXPECT_EQ(frame->windowTitle(), QStringLiteral("更新"));
                frame->button(ZFrameDialog::Cancel)->click();
            }
        };
        projects->syncProjectToHosts(names);
        EXPECT_EQ(hosts.log.filter(QRegularExpression(QStringLiteral("^command 1100[56] "))), row.commands)
            << "the progress first, then the alignment";
        EXPECT_EQ(dialogs, row.dialog ? 1 : 0);
        if (hosts.commands.contains(11006))
            EXPECT_EQ(hosts.commands.value(11006).name(), QStringLiteral("AllFileProgressPacks"));
    }
}

namespace projectsynctest {

// The master's peers as they answer the related-hosts request, some of them not connected.
class RelayingHosts : public ScriptedHosts
{
public:
    void sendRequest(QSharedPointer<ZNetFuture> future, const QString &name, int id, const ZDataPack &pack,
                     bool retry) override
    {
        if (future && id == ZUserCallerImpl::RelatedHosts) {
            lastCommandId = 0;
            log << QStringLiteral("ask %1 %2 %3").arg(id).arg(name).arg(future->waitTime());
            future->setResult(relayed.value(name));
            return;
        }
        ScriptedHosts::sendRequest(future, name, id, pack, retry);
    }
    bool isConnected(const QString &name, int bits) const override
    {
        return !down.contains(name) && ScriptedHosts::isConnected(name, bits);
    }

    QMap<QString, QVariant> relayed;
    QStringList down;
};

class MasterStart : public WithHosts<RelayingHosts>
{
protected:
    void SetUp() override
    {
        WithHosts::SetUp();
        masterProject();
        // The opening's own hand-over ran with no host known
        EXPECT_TRUE(zvtest::waitUntil([] { return ZUserCallerImpl::pendingHostSyncs() == 0; }, 10000));
        hosts.log.clear();
        hosts.addHost(QStringLiteral("b:5000"), 2);
        hosts.addHost(QStringLiteral("c:5000"), 8);
        hosts.addHost(QStringLiteral("d:5000"), 4);
        hosts.addHost(QStringLiteral("e:5000"), 4);
        hosts.addHost(QStringLiteral("f:5000"), 16);
        hosts.down = QStringList{QStringLiteral("d:5000"), QStringLiteral("e:5000")};
        hosts.relayed.insert(QStringLiteral("b:5000"), QStringList{QStringLiteral("d:5000")});
    }
    // Starts the real stage and waits until the hand-over job has ended.
    void startAndWait()
    {
        projecttest::TipAnswerer answerer;
        answerer.onOtherDialog = [](QDialog *dialog) { dialog->reject(); };
        ZUserCallerImpl::instance()->startRealStage(false);
        EXPECT_TRUE(zvtest::waitUntil([] { return ZUserCallerImpl::pendingHostSyncs() == 0; }, 30000));
    }
};

} // namespace projectsynctest

TEST_F(MasterStart, TheMasterAsksItsPeersAndHandsTheProjectToTheHostsTheyName)
{
    network->setRole(1);
    startAndWait();
    ASSERT_FALSE(hosts.log.isEmpty());
    EXPECT_EQ(hosts.log.first(), QStringLiteral("ask 10014 b:5000 10000")) << "only the peers of bits 2 are asked";
    EXPECT_EQ(hosts.log.filter(QStringLiteral("ask 10014")).size(), 1);
    // b is connected; d is down but b named it; e is down and named by none; c has role 8; f has
    // role 16 and no remote monitor of its address
    EXPECT_TRUE(hosts.log.contains(QStringLiteral("command 11002 b:5000,d:5000"))) << hosts.log.join('\n').toStdString();
}

TEST_F(MasterStart, TheMasterAsksItsBackupsAndSlavesAHostBelowItNobodyAndEachSkipsHostsOfItsOwnRole)
{
    const struct
    {
        int role;
        QStringList asked;
        const char *pushed;
    } rows[] = {
        {2, {"ask 10014 d:5000 10000", "ask 10014 e:5000 10000", "ask 10014 c:5000 10000"}, "command 11002 d:5000,e:5000"},
        {4, {}, nullptr}, // a backup: the hosts of roles 4 and below are skipped, role 8 and 16 too
    };
    hosts.down.clear();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.role);
        network->setRole(row.role);
        hosts.log.clear();
        startAndWait();
        EXPECT_EQ(hosts.log.filter(QStringLiteral("ask 10014")), row.asked);
        if (row.pushed)
            EXPECT_TRUE(hosts.log.contains(QString::fromLatin1(row.pushed))) << hosts.log.join('\n').toStdString();
        else
            EXPECT_TRUE(hosts.log.filter(QStringLiteral("command 11002")).isEmpty()) << hosts.log.join('\n').toStdString();
    }
}

TEST_F(MasterStart, DisplayHostsThatJoinTogetherEachGetTheOpenProject)
{
    // Two remote monitors, each on its own display host; both hosts come back at once (a power cut)
    stagetest::TestContainer container;
    ZMonitorManager *monitors = ZMonitorManager::instance();
    IMonitorContainer *former = monitors->monitorSet();
    monitors->setMonitorSet(&container);
    for (const char *address : {"10.0.0.9", "10.0.0.11"}) {
        st_MonitorInfoStru info;
        info.name = QStringLiteral("Monitor ") + QLatin1String(address);
        info.address = QLatin1String(address);
        ASSERT_TRUE(monitors->addMonitor(info));
    }
    hosts.addHost(QStringLiteral("g:5000"), 16, QStringLiteral("10.0.0.9"));
    hosts.addHost(QStringLiteral("k:5000"), 16, QStringLiteral("10.0.0.11"));
    hosts.down.clear();
    network->setRole(2);
    hosts.log.clear();
    projecttest::TipAnswerer answerer;
    answerer.onOtherDialog = [](QDialog *dialog) { dialog->reject(); };
    zmsg::post<ZMsg::ConnectionChanged>(nullptr, ZNetConnectedMessage(QStringLiteral("g:5000"), {}, true));
    zmsg::post<ZMsg::ConnectionChanged>(nullptr, ZNetConnectedMessage(QStringLiteral("k:5000"), {}, true));
    const auto pushedTo = [this] {
        QStringList to;
        for (const QString &line : hosts.log.filter(QStringLiteral("command 11002 ")))
            to += line.mid(int(qstrlen("command 11002 "))).split(QLatin1Char(','));
        to.sort();
        return to;
    };
    EXPECT_TRUE(zvtest::waitUntil([&] { return pushedTo().size() >= 2 && ZUserCallerImpl::pendingHostSyncs() == 0; },
                                  30000))
        << hosts.log.join('\n').toStdString();
    EXPECT_EQ(pushedTo(), (QStringList{QStringLiteral("g:5000"), QStringLiteral("k:5000")}))
        << hosts.log.join('\n').toStdString();
    monitors->clearAll();
    monitors->setMonitorSet(former);
}

TEST_F(MasterStart, ADisplayHostThatJoinsGetsTheOpenProjectWhenOneOfTheMastersMonitorsNamesIt)
{
    // The screen manager gave one remote monitor to the display host at 10.0.0.9
    stagetest::TestContainer container;
    ZMonitorManager *monitors = ZMonitorManager::instance();
    IMonitorContainer *former = monitors->monitorSet();
    monitors->setMonitorSet(&container);
    st_MonitorInfoStru info;
    info.name = QStringLiteral("Monitor2");
    info.address = QStringLiteral("10.0.0.9");
    ASSERT_TRUE(monitors->addMonitor(info));
    hosts.addHost(QStringLiteral("g:5000"), 16, QStringLiteral("10.0.0.9"));
    hosts.addHost(QStringLiteral("h:5000"), 16, QStringLiteral("10.0.0.10"));
    hosts.down.clear();
    const struct
    {
        const char *row;
        int role;
        const char *host;
        bool connected;
        bool pushed;
    } rows[] = {
        {"the master's display host comes back", 2, "g:5000", true, true},
        {"a display host no monitor names", 2, "h:5000", true, false},
        {"a backup comes back", 2, "d:5000", true, false},
        {"the display host goes", 2, "g:5000", false, false},
        {"a backup sees the display host", 4, "g:5000", true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        network->setRole(row.role);
        hosts.log.clear();
        projecttest::TipAnswerer answerer;
        answerer.onOtherDialog = [](QDialog *dialog) { dialog->reject(); };
        zmsg::post<ZMsg::ConnectionChanged>(nullptr, ZNetConnectedMessage(QString::fromLatin1(row.host), {}, row.connected));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(ZUserCallerImpl::pendingHostSyncs(), row.pushed ? 1 : 0);
        EXPECT_TRUE(zvtest::waitUntil([] { return ZUserCallerImpl::pendingHostSyncs() == 0; }, 30000));
        EXPECT_EQ(hosts.log.filter(QStringLiteral("command 11002")),
                  row.pushed ? QStringList{QStringLiteral("command 11002 g:5000")} : QStringList())
            << hosts.log.join('\n').toStdString();
    }
    monitors->clearAll();
    monitors->setMonitorSet(former);
}

TEST_F(MasterStart, DisplayHostsThatJoinWhileAHandOverRunsEachGetTheProjectOnce)
{
    // Two remote monitors, each given to its own display host
    stagetest::TestContainer container;
    ZMonitorManager *monitors = ZMonitorManager::instance();
    IMonitorContainer *former = monitors->monitorSet();
    monitors->setMonitorSet(&container);
    for (const char *address : {"10.0.0.9", "10.0.0.11"}) {
        st_MonitorInfoStru info;
        info.name = QStringLiteral("Monitor") + QString::fromLatin1(address).section(QLatin1Char('.'), -1);
        info.address = QString::fromLatin1(address);
        ASSERT_TRUE(monitors->addMonitor(info));
    }
    hosts.addHost(QStringLiteral("g:5000"), 16, QStringLiteral("10.0.0.9"));
    hosts.addHost(QStringLiteral("k:5000"), 16, QStringLiteral("10.0.0.11"));
    hosts.down.clear();
    network->setRole(2);
    hosts.log.clear();
    projecttest::TipAnswerer answerer;
    answerer.onOtherDialog = [](QDialog *dialog) { dialog->reject(); };
    // The display hosts come up together: the second, and the first once more, join before the
    // first one's hand-over has run
    for (const char *host : {"g:5000", "k:5000", "g:5000"})
        zmsg::post<ZMsg::ConnectionChanged>(nullptr, ZNetConnectedMessage(QString::fromLatin1(host), {}, true));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(zvtest::waitUntil([] { return ZUserCallerImpl::pendingHostSyncs() == 0; }, 60000));
    EXPECT_EQ(hosts.log.filter(QStringLiteral("command 11002")),
              (QStringList{QStringLiteral("command 11002 g:5000"), QStringLiteral("command 11002 k:5000")}))
        << hosts.log.join('\n').toStdString();
    monitors->clearAll();
    monitors->setMonitorSet(former);
}
