#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "zvscriptedclient.h"
#include "actions/commands/cmdblackswitch.h"
#include "actions/commands/cmdlock.h"
#include "actions/commands/cmdstageplaycontrol.h"
#include "projecttestutil.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmsgengine.h"
#include "surfaces/dialogs/settings/zpassworddetectiondlg.h"
#include "model/project/document/zproject.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "model/show/zswitchdetector.h"
#include "actions/user/zusercallerimpl.h"
#include "zvswitchmessages.h"

namespace {

using StagePlay = CmdImpl::UserCommand::StagePlayControl;

} // namespace

class UserOperations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *key : {"RT_Locked", "RT_BlackOutput", "RealAutoPlay"})
            config->setConfigValue(QLatin1String(key), false);
        config->setConfigValue(QStringLiteral("ZorvanePassword"), QString());
        ZCMD::pendingCommands().clear();
    }
    void TearDown() override
    {
        drain();
        ZProjectManager::instance()->closeWithoutAsking();
        config->setConfigValue(QStringLiteral("ZorvanePassword"), QString());
        for (const char *key : {"RT_Locked", "RT_BlackOutput"})
            config->setConfigValue(QLatin1String(key), false);
    }

    // Takes the queued commands and lets their posted runs pass.
    QList<ZCMD::ZCommandPtr> queued()
    {
        const QList<ZCMD::ZCommandPtr> commands = ZCMD::pendingCommands();
        drain();
        return commands;
    }
    static void drain()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    ZConfiger *config = ZConfiger::instance();
    ZUserCallerImpl *facade = ZUserCallerImpl::instance();
};

TEST_F(UserOperations, LockingNeverAsksAndReachedStatesQueueNothing)
{
    const struct
    {
        const char *name;
        bool locked;
        bool lock;
        QList<bool> commands;
    } cases[] = {
        {"lock", false, true, {true}},
        {"already locked", true, true, {}},
        {"already unlocked", false, false, {}},
        {"unlock without password", true, false, {false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        config->setConfigValue(QStringLiteral("RT_Locked"), c.locked);
        projecttest::TipAnswerer answerer;
        bool dialog = false;
        answerer.onOtherDialog = [&dialog](QDialog *shown) {
            dialog = true;
            shown->reject();
        };
        facade->lockEditArea(c.lock);
        QList<bool> states;
        for (const ZCMD::ZCommandPtr &command : queued()) {
            EXPECT_EQ(command->type(), CmdImpl::GlobalCtrl::Lock::TypeId);
            states << command->pack().indexedValue(0).toBool();
        }
        EXPECT_EQ(states, c.commands);
        EXPECT_FALSE(dialog);
        EXPECT_TRUE(answerer.seen.isEmpty());
    }
}

TEST_F(UserOperations, UnlockingAsksForThePasswordUntilItMatches)
{
    config->setConfigValue(QStringLiteral("ZorvanePassword"), QStringLiteral("s3cret"));
    const struct
    {
        const char *name;
        QStringList entries; // the last one is followed by Cancel when it is wrong
        bool unlocked;
    } cases[] = {
        {"cancel", {}, false},
        {"wrong, then cancel", {"guess"}, false},
        {"wrong, then right", {"guess", "s3cret"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        config->setConfigValue(QStringLiteral("RT_Locked"), true);
        QStringList entries = c.entries;
        QStringList errors;
        QString title;
        projecttest::TipAnswerer answerer;
        QString applyText;
        answerer.onOtherDialog = [&](QDialog *shown) {
            auto *frame = shown->findChild<ZFrameDialog *>();
            auto *content = shown->findChild<ZPasswordDetectionDlg *>();
            ASSERT_TRUE(frame && content);
            title = frame->windowTitle();
            if (entries.isEmpty()) {
                shown->reject();
                return;
            }
            content->input()->setText(entries.takeFirst());
            for (QAbstractButton *button : frame->buttonRow()) {
                if (ZFrameDialog::standardButton(button) == ZFrameDialog::Apply) {
                    applyText = button->text();
                    button->click();
                }
            }
            if (shown->isVisible() && !content->errorLabel()->text().isEmpty())
                errors << content->errorLabel()->text();
        };
        facade->lockEditArea(false);
        EXPECT_EQ(title, QStringLiteral("输入密码"));
        const QList<ZCMD::ZCommandPtr> commands = queued();
        ASSERT_EQ(commands.size(), c.unlocked ? 1 : 0);
        if (c.unlocked) {
            EXPECT_FALSE(commands.first()->pack().indexedValue(0).toBool());
        }
        // Only the wrong entry leaves the error text.
        EXPECT_EQ(errors.size(), c.entries.isEmpty() ? 0 : 1);
        if (!c.entries.isEmpty()) {
            EXPECT_EQ(applyText, QStringLiteral("确定"));
        }
    }
}

TEST_F(UserOperations, BlackSwitchQueuesOnlyAChange)
{
    config->setConfigValue(QStringLiteral("RT_BlackOutput"), true);
    facade->blackSwitch(true);
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());

    // A pre-plan switch in progress refuses it.
    config->setConfigValue(QStringLiteral("RT_BlackOutput"), false);
    ZSwitchDetector::instance();
    zvtest::beginPreplanSwitch();
    ASSERT_FALSE(ZSwitchDetector::instance()->canSwitch());
    facade->blackSwitch(true);
    EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());
    zvtest::endPreplanSwitch();
    ASSERT_TRUE(ZSwitchDetector::instance()->canSwitch());

    const int length = 700;
    facade->blackSwitch(true, &length);
    ASSERT_EQ(ZCMD::pendingCommands().size(), 1);
    auto command = ZCMD::pendingCommands().first().dynamicCast<CmdImpl::UserCommand::BlackSwitch>();
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->isBlack());
    EXPECT_EQ(command->fadeLength(), 700);
    ZCMD::pendingCommands().clear();
}

// The document announces the flows it starts on its manager; the user-operation layer runs them.
TEST_F(UserOperations, TheProjectManagersRequestsReachTheOperations)
{
    ZProjectManager *projects = ZProjectManager::instance();
    projects->requestBlackSwitch(true);
    ASSERT_EQ(ZCMD::pendingCommands().size(), 1);
    auto black = ZCMD::pendingCommands().first().dynamicCast<CmdImpl::UserCommand::BlackSwitch>();
    ASSERT_TRUE(black);
    EXPECT_TRUE(black->isBlack());
    queued();

    QTemporaryDir folder;
    projects->newProject(folder.filePath(QStringLiteral("a.Vox")), QStringLiteral("空白工程"));
    queued();
    projects->requestRealStageStart(true);
    ASSERT_EQ(ZCMD::pendingCommands().size(), 1);
    auto play = ZCMD::pendingCommands().first().dynamicCast<StagePlay>();
    ASSERT_TRUE(play);
    EXPECT_EQ(play->stages(), ZUserCallerImpl::sideStages(true));
    queued();

    // The backup is written by a later job of the operations
    ZProject *project = projects->currentProject();
    ASSERT_TRUE(project);
    const QString backup = QDir(project->backupFolder()).filePath(ZProject::backupFileName());
    QFile::remove(backup);
    projects->requestBackup(project->guid(), project->backupFolder(), ZProject::backupFileName());
    EXPECT_FALSE(QFileInfo::exists(backup));
    drain();
    EXPECT_TRUE(QFileInfo::exists(backup));
}

TEST_F(UserOperations, StageControlQueuesOneCommandForBothStagesOfTheSide)
{
    const struct
    {
        const char *name;
        std::function<void(ZUserCallerImpl *, bool)> operation;
        bool onReal;
        int mode;
    } cases[] = {
        {"pause pre-edit", [](ZUserCallerImpl *layer, bool onReal) { layer->stagePause(onReal); }, false,
         StagePlay::Pause},
        {"play real", [](ZUserCallerImpl *layer, bool onReal) { layer->stagePlay(onReal); }, true, StagePlay::Play},
        {"stop pre-edit", [](ZUserCallerImpl *layer, bool onReal) { layer->stageStop(onReal); }, false,
         StagePlay::Stop},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.operation(facade, c.onReal);
        ASSERT_EQ(ZCMD::pendingCommands().size(), 1);
        auto command = ZCMD::pendingCommands().first().dynamicCast<StagePlay>();
        ASSERT_TRUE(command);
        EXPECT_EQ(command->stages(), ZUserCallerImpl::sideStages(c.onReal));
        EXPECT_EQ(command->mode(), c.mode);
        EXPECT_TRUE(command->replacesPreeditCores());
        queued();
    }
    EXPECT_EQ(ZUserCallerImpl::sideStages(false),
              (QStringList{"{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}", "{0707F2BA-3C29-49E9-929E-302A33AF785F}"}));
}

TEST_F(UserOperations, WithoutNetworkANewProjectStartsOrPausesTheRealStage)
{
    QTemporaryDir folder;
    for (const bool autoPlay : {true, false}) {
        SCOPED_TRACE(autoPlay);
        config->setConfigValue(QStringLiteral("RealAutoPlay"), autoPlay);
        ZProjectManager::instance()->newProject(folder.filePath(QStringLiteral("a.Vox")), QStringLiteral("空白工程"));
        QList<ZCMD::ZCommandPtr> commands;
        for (const ZCMD::ZCommandPtr &command : ZCMD::pendingCommands()) {
            if (command->type() == StagePlay::TypeId)
                commands << command;
        }
        ASSERT_EQ(commands.size(), 1);
        auto command = commands.first().dynamicCast<StagePlay>();
        EXPECT_EQ(command->stages(), ZUserCallerImpl::sideStages(true));
        EXPECT_EQ(command->mode(), autoPlay ? StagePlay::Play : StagePlay::Pause);
        EXPECT_FALSE(command->replacesPreeditCores());
        queued();
        // startRealStage(false) does the same; without a project nothing.
        facade->startRealStage(false);
        EXPECT_EQ(ZCMD::pendingCommands().size(), 1);
        queued();
        ZProjectManager::instance()->closeWithoutAsking();
        facade->startRealStage(true);
        EXPECT_TRUE(ZCMD::pendingCommands().isEmpty());
    }
}

TEST_F(UserOperations, OneHostSynchronisationAtATimeAndTheSettingComesBack)
{
    for (const bool former : {false, true}) {
        SCOPED_TRACE(former);
        config->setConfigValue(QStringLiteral("SyncCommandEnable"), former);
        facade->syncProjectToHosts({QStringLiteral("host-a")}, false);
        facade->syncProjectToHosts({QStringLiteral("host-b")}, false);
        EXPECT_EQ(ZUserCallerImpl::pendingHostSyncs(), 1);
        drain();
        EXPECT_EQ(ZUserCallerImpl::pendingHostSyncs(), 0);
        EXPECT_EQ(config->getConfigBool(QStringLiteral("SyncCommandEnable")), former);
    }
}

TEST_F(UserOperations, ProjectOperationsRunAsLaterJobsAndNeedAnOpenProject)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("job.Vox"));
    facade->newProject(file, QStringLiteral("空白工程"));
    EXPECT_EQ(ZProjectManager::instance()->currentProject(), nullptr);
    drain();
    ASSERT_TRUE(ZProjectManager::instance()->isProjectOpen());

    facade->saveProject();
    EXPECT_FALSE(QFileInfo::exists(file));
    drain();
    EXPECT_TRUE(QFileInfo::exists(file));

    facade->closeProject(false);
    drain();
    EXPECT_EQ(ZProjectManager::instance()->currentProject(), nullptr);
    // Closed: these do nothing.
    facade->saveProjectAs(folder.filePath(QStringLiteral("other.Vox")));
    facade->closeProject(true);
    drain();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("other.Vox"))));

    facade->openProject(file);
    drain();
    EXPECT_TRUE(ZProjectManager::instance()->isProjectOpen());
    EXPECT_EQ(ZProjectManager::instance()->projectPath(), file);
}

TEST_F(UserOperations, OnlyHostsOfAHigherRoleReceiveTheProject)
{
    ZSDNetwork *network = ZSDNetwork::instance();
    const struct
    {
        const char *name;
        int role;
        const char *address;
    } nodes[] = {
        {"render-8", 8, "10.0.0.8"},       {"backup-2", 2, "10.0.0.2"},   {"slave-4", 4, "10.0.0.4"},
        {"monitor-16", 16, "10.0.0.16"},   {"display-16", 16, "10.0.0.17"}, {"quiet-4", 4, "10.0.0.5"},
        {"reported-4", 4, "10.0.0.6"},
    };
    QStringList names;
    ZvScriptedClient client;
    for (const auto &n : nodes) {
        ZNetData data;
        data.role = n.role;
        data.address = QHostAddress(QString::fromLatin1(n.address));
        client.nodes.insert(QLatin1String(n.name), data);
        names << QLatin1String(n.name);
    }
    network->setClient(&client);
    network->setRole(2);
    const auto connected = [](const QString &name) { return name != QLatin1String("quiet-4"); };
    EXPECT_EQ(ZUserCallerImpl::hostsToReceive(names, {QStringLiteral("reported-4"), QStringLiteral("render-8")},
                                              {QStringLiteral("10.0.0.16")}, connected),
              (QStringList{"slave-4", "monitor-16", "reported-4"}));
    // The master hands it to every higher role but 8.
    network->setRole(1);
    EXPECT_EQ(ZUserCallerImpl::hostsToReceive(names, {}, {}, [](const QString &) { return true; }),
              (QStringList{"backup-2", "slave-4", "quiet-4", "reported-4"}));
    network->setClient(nullptr);
}
