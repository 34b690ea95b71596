#include <QCoreApplication>
#include <QTemporaryDir>

#include "../../base/core/packtestsupport.h"
#include "zvchangerecord.h"
#include "showfixture.h"
#include "base/core/zcommandmanager.h"
#include "actions/commands/cmdopenpreplan.h"
#include "model/media/st_preplanmediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "base/core/zpointrect.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "actions/user/zprogramflows.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "actions/user/zusercallerimpl.h"

using namespace showtest;

// Pre-plans with stored programs, opened on the stages and restored from saved state packs.
class ProgramRestore : public ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        ZUserCallerImpl::setClock([this] { return now; });
    }
    void TearDown() override
    {
        // The project has finished opening: switches are allowed again.
        zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
        container.clear();
        for (ZStageItem *stage : extraStages) {
            ZStageManager::instance()->removeStage(stage);
            delete stage;
        }
        ZUserCallerImpl::setClock({});
        ShowTest::TearDown();
    }

    ZStageItem *zetaStage()
    {
        auto *stage = new ZStageItem(ZStageIds::ZetaOutputStage, "zeta");
        ZStageManager::instance()->addStage(stage);
        extraStages.append(stage);
        return stage;
    }
    // A saved program state pack naming a pre-plan and a stage, with file entries
    // (guid, position, playing).
    struct Entry
    {
        QString guid;
        qint64 position;
        bool playing;
    };
    static ZDataPack statePack(const QString &from, const QString &stage, bool playing,
                               const QList<Entry> &entries = {})
    {
        ZDataPack pack;
        pack.setName("Program");
        pack.setValue("from", from);
        pack.setValue("stage", stage);
        pack.setValue("invokeType", 0);
        pack.setRuntimeValue("runtime_bAutoPlay", playing);
        ZDataPack files;
        for (const Entry &entry : entries) {
            ZDataPack file;
            file.setName("runtime_file");
            file.setValue("guid", entry.guid);
            file.setValue("bAutoPlay", entry.playing);
            file.setValue("llCurPos", entry.position);
            files.appendChild(file);
        }
        pack.setRuntimeValue("runtime_files", files.toByteArray());
        return pack;
    }
    static QStringList guidsOf(const QList<ZProgramFileItemBase *> &files)
    {
        QStringList list;
        for (ZProgramFileItemBase *file : files)
            list << file->guid();
        return list;
    }
    QStringList fileCalls(ZProgramFileItemBase *file, const QStringList &operations) const
    {
        // From the open on: the object pauses itself once when it is made, before it opens
        QStringList calls = log.callsOf(fileOf(file)->name);
        for (int i = 0; i < calls.size(); ++i) {
            if (calls.at(i).startsWith(fileOf(file)->name + ".Open(")) {
                calls = calls.mid(i);
                break;
            }
        }
        QStringList result;
        for (const QString &call : qAsConst(calls)) {
            for (const QString &operation : operations) {
                if (call.contains("." + operation + "("))
                    result << call;
            }
        }
        return result;
    }

    ZProgramManager *manager = ZProgramManager::instance();
    qint64 now = 50000;
    QList<ZStageItem *> extraStages;
};

TEST_F(ProgramRestore, SavedProgramsComeBackFromTheirPreplanThroughAProjectFile)
{
    QStringList stored;
    ZPrePlanMediaItem *preplan = makePreplan(
        {storedPack("scene", {makeMedia(MT_Video, "a"), makeMedia(MT_Video, "b")}, &stored)});
    ZProgramManager::PositionMap positions;
    ZProgramManager::PageMap pages;
    QStringList restored;
    ZProgramItem *shown = manager->restoreProgram(statePack(preplan->guid(), output->guid(), false), false,
                                                  positions, pages, restored);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(guidsOf(shown->getAllFiles(-1)), stored) << "a free stored GUID is kept";
    ZProgramItem *leaving = makeProgram("leaving");
    leaving->createProgCoreObj();
    leaving->open(preedit, true);
    leaving->setSwitchFlag(2);

    ZDataPack saved;
    manager->packPrograms(saved);
    EXPECT_EQ(saved.name(), "Programs");
    ASSERT_EQ(saved.childCount(), 1) << "a program switching out of the output is not saved";
    EXPECT_EQ(saved.child(0).name(), "Program");
    EXPECT_EQ(saved.child(0).value("from").toString(), preplan->guid());
    EXPECT_EQ(saved.child(0).value("stage").toString(), output->guid());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("programs.bin");
    ASSERT_TRUE(saved.saveBinaryFile(path));
    container.clear();
    ASSERT_TRUE(output->programList().isEmpty());

    bool ok = false;
    const ZDataPack loaded = ZDataPack::loadBinaryFile(path, &ok);
    ASSERT_TRUE(ok);
    log.clear();
    Probe probe({1157});
    ZProgramFlows::loadPrograms(loaded, false);
    EXPECT_EQ(probe.count(1157), 1) << "switches are refused while the project opens";
    ASSERT_EQ(output->programList().size(), 1);
    ZProgramItem *reopened = output->firstProgram();
    EXPECT_EQ(reopened->fromPreplan(), preplan);
    EXPECT_EQ(guidsOf(reopened->getAllFiles(-1)), stored);
    EXPECT_TRUE(preedit->programList().isEmpty());
    for (ZProgramFileItemBase *file : reopened->getAllFiles(-1))
        EXPECT_TRUE(fileCalls(file, {"Play", "Pause", "Seek"}).isEmpty()) << "an opened file is not resumed";
}

TEST_F(ProgramRestore, AReceivedProjectResumesPlayingAndPositions)
{
    QStringList stored;
    ZPrePlanMediaItem *preplan =
        makePreplan({storedPack("scene", {makeMedia(MT_Video, "a"), makeMedia(MT_Video, "b")}, &stored)});
    ZDataPack programs;
    programs.setName("Programs");
    programs.appendChild(statePack(preplan->guid(), output->guid(), true,
                                   {{stored.at(0), 5000, true}, {stored.at(1), 700, false}, {"{gone}", 1, true}}));
    // The binary form carries the run-time values between hosts.
    const ZDataPack received = ZDataPack::fromByteArray(programs.toByteArray());

    ZProgramFlows::loadPrograms(received, true);
    ASSERT_EQ(output->programList().size(), 1);
    ZProgramItem *program = output->firstProgram();
    EXPECT_TRUE(program->isProgramPlaying());
    const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    ASSERT_EQ(files.size(), 2);
    const QStringList first = fileCalls(files.at(0), {"Play", "Pause", "Seek"});
    ASSERT_EQ(first.size(), 2);
    EXPECT_TRUE(first.at(0).contains(".Play(")) << qPrintable(first.join(' '));
    EXPECT_TRUE(first.at(1).endsWith(".Seek(6000,0)")) << "position plus one second: " << qPrintable(first.join(' '));
    const QStringList second = fileCalls(files.at(1), {"Play", "Pause", "Seek"});
    ASSERT_EQ(second.size(), 2);
    EXPECT_TRUE(second.at(0).contains(".Pause(")) << qPrintable(second.join(' '));
    EXPECT_TRUE(second.at(1).endsWith(".Seek(1700,0)")) << qPrintable(second.join(' '));
}

TEST_F(ProgramRestore, ResumedFilesCatchUpWithTheTimeSpentLoading)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")})});
    ZProgramManager::PositionMap positions;
    ZProgramManager::PageMap pages;
    QStringList restored;
    ZProgramItem *program =
        manager->restoreProgram(statePack(preplan->guid(), output->guid(), false), false, positions, pages, restored);
    ASSERT_NE(program, nullptr);
    ZProgramFileItemBase *file = program->getAllFiles(-1).value(0);
    ASSERT_NE(file, nullptr);
    positions.insert(file->guid(), {5000, false});
    const qint64 start = now - 200;
    ZProgramFlows::resumeFiles(positions, pages, start);
    EXPECT_EQ(fileCalls(file, {"Seek"}), QStringList{fileOf(file)->name + ".Seek(6200,0)"});
}

TEST_F(ProgramRestore, UnknownPreplanOrStageRestoresNothingButKeepsTheEntries)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")})});
    const struct
    {
        QString from;
        QString stage;
    } cases[] = {{"{no-such-preplan}", output->guid()}, {preplan->guid(), "{no-such-stage}"}, {"", ""}};
    for (const auto &c : cases) {
        ZProgramManager::PositionMap positions;
        ZProgramManager::PageMap pages;
        QStringList restored;
        ZDataPack state = statePack(c.from, c.stage, true, {{"{f1}", 4000, true}});
        EXPECT_EQ(manager->restoreProgram(state, false, positions, pages, restored), nullptr);
        EXPECT_TRUE(restored.isEmpty());
        ASSERT_TRUE(positions.contains("{f1}"));
        EXPECT_EQ(positions.value("{f1}").position, 4000);
        EXPECT_TRUE(positions.value("{f1}").playing);
        EXPECT_EQ(pages.value("{f1}"), 1) << "a missing page reads as the first";
    }
    EXPECT_TRUE(container.programs().isEmpty());

    // A damaged entry list gives no entries and no program is hurt by it.
    ZDataPack broken = statePack(preplan->guid(), output->guid(), false);
    broken.setRuntimeValue("runtime_files", QByteArray("\x00\x00\x00\x07garbage", 11));
    ZProgramManager::PositionMap positions;
    ZProgramManager::PageMap pages;
    QStringList restored;
    EXPECT_NE(manager->restoreProgram(broken, false, positions, pages, restored), nullptr);
    EXPECT_TRUE(positions.isEmpty());
}

TEST_F(ProgramRestore, SecondStageTakesTheSecondStoredPack)
{
    ZStageItem *zeta = zetaStage();
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("main", {makeMedia(MT_Video, "a")}),
                                              storedPack("zeta", {makeMedia(MT_Video, "b"), makeMedia(MT_Video, "c")})});
    ZProgramManager::PositionMap positions;
    ZProgramManager::PageMap pages;
    QStringList restored;
    ZProgramItem *program =
        manager->restoreProgram(statePack(preplan->guid(), zeta->guid(), false), false, positions, pages, restored);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getName(), "zeta");
    EXPECT_EQ(program->fileCount(-1), 2);
    EXPECT_EQ(zeta->firstProgram(), program);
    EXPECT_EQ(restored, QStringList{program->guid()});

    // A pre-plan that stores no second pack restores nothing on a second stage.
    ZPrePlanMediaItem *single = makePreplan({storedPack("main", {makeMedia(MT_Video, "d")})});
    EXPECT_EQ(manager->restoreProgram(statePack(single->guid(), zeta->guid(), false), false, positions, pages,
                                      restored),
              nullptr);
    EXPECT_EQ(restored.size(), 1);
}

TEST_F(ProgramRestore, TwoProgramsOfOnePreplanNeverShareGuids)
{
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")})});
    ZProgramManager::PositionMap positions;
    ZProgramManager::PageMap pages;
    QStringList restored;
    ZProgramItem *real =
        manager->restoreProgram(statePack(preplan->guid(), output->guid(), false), false, positions, pages, restored);
    ZProgramItem *edit =
        manager->restoreProgram(statePack(preplan->guid(), preedit->guid(), false), false, positions, pages, restored);
    ASSERT_NE(real, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(real->guid(), edit->guid());
    ASSERT_EQ(edit->fileCount(-1), 1);
    EXPECT_NE(real->getAllFiles(-1).at(0)->guid(), edit->getAllFiles(-1).at(0)->guid());
    EXPECT_NE(real->getLayer(0)->guid(), edit->getLayer(0)->guid());
    EXPECT_EQ(ZSafeObjectRegistry::instance()->find(real->getAllFiles(-1).at(0)->guid()),
              static_cast<ZSafeObject *>(real->getAllFiles(-1).at(0)));
}

TEST_F(ProgramRestore, DefaultPreplansOpenOnEmptyStagesWithoutTransition)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue("SwitchEffLen", 800);
    QList<int> lengthsSeen;
    container.onCreateProgram = [&](ZProgramItem *) { lengthsSeen << config->getConfigInt("SwitchEffLen"); };
    makePreplan({storedPack("real default", {makeMedia(MT_Video, "a")})}, "Default_Preplan_Real");
    makePreplan({storedPack("edit default", {})}, "Default_Preplan_Preedit");

    EXPECT_TRUE(ZProgramFlows::openDefaultPreplans());
    EXPECT_EQ(lengthsSeen, (QList<int>{0, 0}));
    EXPECT_EQ(config->getConfigInt("SwitchEffLen"), 800);
    ASSERT_EQ(output->programList().size(), 1);
    EXPECT_EQ(output->firstProgram()->getName(), "real default");
    EXPECT_EQ(output->firstProgram()->fileCount(-1), 1);
    ASSERT_EQ(preedit->programList().size(), 1);
    EXPECT_EQ(preedit->firstProgram()->getName(), "edit default");
    EXPECT_FALSE(output->firstProgram()->isProgramPlaying());

    // Stages that hold a program are left alone.
    EXPECT_TRUE(ZProgramFlows::openDefaultPreplans());
    EXPECT_EQ(container.programs().size(), 2);
    container.onCreateProgram = nullptr;
}

TEST_F(ProgramRestore, DefaultPreplansWithoutAContainerFailAtOnce)
{
    makePreplan({storedPack("real default", {})}, "Default_Preplan_Real");
    makePreplan({storedPack("edit default", {})}, "Default_Preplan_Preedit");
    manager->setContainer(nullptr);
    bool opened = true;
    QString warnings;
    {
        packtest::WarningLog log;
        opened = ZProgramFlows::openDefaultPreplans();
        warnings = log.all();
    }
    manager->setContainer(&container);
    EXPECT_FALSE(opened);
    // Both stages are named: no open command was tried (and waited on) for either.
    EXPECT_TRUE(warnings.contains("Default_Preplan_Real")) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains("Default_Preplan_Preedit")) << warnings.toStdString();
    EXPECT_TRUE(output->programList().isEmpty());
    EXPECT_TRUE(preedit->programList().isEmpty());

    // With the container back the same call opens them.
    EXPECT_TRUE(ZProgramFlows::openDefaultPreplans());
    EXPECT_EQ(output->programList().size(), 1);
    EXPECT_EQ(preedit->programList().size(), 1);
}

TEST_F(ProgramRestore, AMissingDefaultPreplanOpensNothingOnItsStage)
{
    makePreplan({storedPack("edit default", {})}, "Default_Preplan_Preedit");
    ZDataPack empty;
    empty.setName("Programs");
    // A programs pack without programs leaves the stages to the default pre-plans.
    ZProgramFlows::loadPrograms(empty, true);
    EXPECT_TRUE(output->programList().isEmpty());
    EXPECT_EQ(preedit->programList().size(), 1);
}

// The project asks the manager; the flows answer through the commands they run.
TEST_F(ProgramRestore, TheManagersRequestsReachTheFlowsWhichRunTheirCommands)
{
    QStringList stored;
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {makeMedia(MT_Video, "a")}, &stored)});
    makePreplan({storedPack("edit default", {})}, "Default_Preplan_Preedit");
    QList<int> runningCommands;
    container.onCreateProgram = [&](ZProgramItem *) {
        const ZCMD::ZCommandPtr running = ZCMD::ZCommandManager::instance()->currentCommand();
        runningCommands << (running ? running->type() : 0);
    };
    ZDataPack programs;
    programs.setName("Programs");
    programs.appendChild(statePack(preplan->guid(), output->guid(), false));
    Probe probe({1157});

    manager->requestLoadPrograms(programs, false);
    container.onCreateProgram = nullptr;
    EXPECT_EQ(probe.count(1157), 1);
    ASSERT_EQ(output->programList().size(), 1) << "the saved program is restored";
    EXPECT_EQ(guidsOf(output->firstProgram()->getAllFiles(-1)), stored);
    ASSERT_EQ(preedit->programList().size(), 1) << "the empty stage takes its default pre-plan";
    EXPECT_EQ(preedit->firstProgram()->getName(), "edit default");
    // The restore itself runs no command; the default pre-plan opens through its command.
    EXPECT_EQ(runningCommands, (QList<int>{0, CmdImpl::UserCommand::OpenPreplan::TypeId}));

    // A stage emptied again is filled on the next request.
    container.clear();
    manager->requestDefaultPreplans();
    EXPECT_EQ(preedit->programList().size(), 1);
    EXPECT_TRUE(output->programList().isEmpty()) << "no default pre-plan for the real stage";
}

// A received project: child 1 holds the program state packs, child 3 the library of pre-plans.
class ReceivedProject : public ProgramRestore
{
protected:
    ZDataPack project(const QList<ZDataPack> &states, const QList<ZDataPack> &preplanPacks)
    {
        ZDataPack pack;
        pack.setName("Project");
        ZDataPack first, programs, third, library;
        programs.setName("Programs");
        library.setName("TmpLib");
        for (const ZDataPack &state : states)
            programs.appendChild(state);
        for (const ZDataPack &preplan : preplanPacks)
            library.appendChild(preplan);
        pack.appendChild(first);
        pack.appendChild(programs);
        pack.appendChild(third);
        pack.appendChild(library);
        return pack;
    }
    // A library pre-plan pack holding a program with one layer of the given file packs.
    static ZDataPack libraryPreplan(const QString &layerGuid, const QList<ZDataPack> &files)
    {
        ZDataPack preplan;
        preplan.setName("PrePlan");
        ZDataPack program = ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), "p", {layerGuid});
        for (const ZDataPack &file : files)
            program.child(0).child(0).appendChild(file);
        preplan.appendChild(program);
        return preplan;
    }
    ZProgramItem *openOnOutput(ZPrePlanMediaItem *preplan)
    {
        ZProgramManager::PositionMap positions;
        ZProgramManager::PageMap pages;
        QStringList restored;
        return manager->restoreProgram(statePack(preplan->guid(), output->guid(), false), false, positions, pages,
                                       restored);
    }
};

TEST_F(ReceivedProject, SamePreplanKeepsTheProgramDropsFilesAndFollowsPlaying)
{
    ZPrePlanMediaItem *preplan = makePreplan(
        {storedPack("scene", {makeMedia(MT_Video, "a"), makeMedia(MT_Video, "b"), makeMedia(MT_Video, "c")})});
    ZProgramItem *program = openOnOutput(preplan);
    ASSERT_NE(program, nullptr);
    QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    ASSERT_EQ(files.size(), 3);
    ZProgramFileItemBase *kept = files.at(0);
    ZProgramFileItemBase *failed = files.at(2);
    reportFileState(failed, PS_OPEN_FAILED);
    ZDataPack keptPack = kept->pack().clone();
    keptPack.setValue("iVolume", 17);
    ZDataPack failedPack = failed->pack().clone();

    const ZDataPack received =
        project({statePack(preplan->guid(), output->guid(), true)},
                {libraryPreplan(program->getLayer(0)->guid(), {keptPack, failedPack})});
    log.clear();
    ZProgramFlows::reconcileStages(received);

    EXPECT_EQ(output->firstProgram(), program) << "the program is kept";
    EXPECT_EQ(guidsOf(program->getAllFiles(-1)), (QStringList{kept->guid(), failed->guid()}))
        << "the file the received pre-plans no longer hold is removed";
    EXPECT_FLOAT_EQ(kept->fileInfo()->iVolume, 17.0f) << "a changed file takes the received settings";
    EXPECT_TRUE(program->isProgramPlaying());
    EXPECT_EQ(log.calls.filter(programOf(program)->name + ".PlayFile").size(), 1);
    EXPECT_EQ(log.calls.filter(fileOf(failed)->name + ".Close").size(), 1) << "a failed file is opened again";
    EXPECT_TRUE(log.calls.filter(fileOf(kept)->name + ".Close").isEmpty());

    // Received again with the program paused: it pauses, and only then.
    log.clear();
    const ZDataPack paused =
        project({statePack(preplan->guid(), output->guid(), false)},
                {libraryPreplan(program->getLayer(0)->guid(), {keptPack, failedPack})});
    ZProgramFlows::reconcileStages(paused);
    EXPECT_FALSE(program->isProgramPlaying());
    EXPECT_EQ(log.calls.filter(programOf(program)->name + ".PauseFile").size(), 1);
    log.clear();
    ZProgramFlows::reconcileStages(paused);
    EXPECT_TRUE(log.calls.filter(programOf(program)->name + ".PauseFile").isEmpty());
}

TEST_F(ReceivedProject, AnotherPreplanClearsTheStageThenOpensThatPreplan)
{
    ZPrePlanMediaItem *shown = makePreplan({storedPack("shown", {makeMedia(MT_Video, "a")})});
    ZPrePlanMediaItem *next = makePreplan({storedPack("next", {makeMedia(MT_Video, "b")})});
    ZProgramItem *program = openOnOutput(shown);
    ASSERT_NE(program, nullptr);
    const ZDataPack received = project({statePack(next->guid(), output->guid(), false)}, {});

    ZProgramFlows::reconcileStages(received);
    EXPECT_EQ(program->fileCount(-1), 0) << "the real stage is cleared first";

    ZProgramFlows::reapplyStagePrograms(received);
    QStringList names;
    for (ZProgramItem *p : output->programList())
        names << p->getName();
    EXPECT_TRUE(names.contains("next")) << qPrintable(names.join(','));
}

TEST_F(ReceivedProject, TheManagersRequestsClearTheStageThenOpenTheOtherPreplan)
{
    ZPrePlanMediaItem *shown = makePreplan({storedPack("shown", {makeMedia(MT_Video, "a")})});
    ZPrePlanMediaItem *next = makePreplan({storedPack("next", {makeMedia(MT_Video, "b")})});
    ZProgramItem *program = openOnOutput(shown);
    ASSERT_NE(program, nullptr);
    const ZDataPack received = project({statePack(next->guid(), output->guid(), false)}, {});

    manager->requestReconcileStages(received);
    EXPECT_EQ(program->fileCount(-1), 0) << "the clear command ran";
    manager->requestReapplyStagePrograms(received);
    QStringList names;
    for (ZProgramItem *p : output->programList())
        names << p->getName();
    EXPECT_TRUE(names.contains("next")) << qPrintable(names.join(','));
}

TEST_F(ReceivedProject, MissingFilesAreCreatedInTheirLayersAndOrderedLikeTheLibrary)
{
    ZMediaItemBase *a = makeMedia(MT_Video, "a");
    ZMediaItemBase *b = makeMedia(MT_Video, "b");
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("scene", {a, b})});
    ZProgramItem *program = openOnOutput(preplan);
    ASSERT_NE(program, nullptr);
    const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    ASSERT_EQ(files.size(), 2);
    const QString layer = program->getLayer(0)->guid();
    // The second file stands before the first in the received library, and a clone of the first
    // is new: it must share the first file's engine object.
    zvtest::changeRecord(files.at(0))->cloneID = "{clone-1}";
    ZDataPack firstPack = files.at(0)->pack().clone();
    firstPack.setValue("cloneID", "{clone-1}");
    ZDataPack clonePack = filePack(a, rectAt(0, 0, 50, 50), "{new-clone}");
    clonePack.setValue("cloneID", "{clone-1}");
    ZDataPack lostLayerFile = filePack(b, rectAt(0, 0, 50, 50), "{no-layer}");
    ZDataPack elsewhere = libraryPreplan("{unknown-layer}", {lostLayerFile});
    const ZDataPack received = project(
        {statePack(preplan->guid(), output->guid(), false, {{"{new-clone}", 3000, false}})},
        {libraryPreplan(layer, {files.at(1)->pack().clone(), firstPack, clonePack}), elsewhere});

    ZProgramFlows::reapplyStagePrograms(received);
    auto *clone = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find("{new-clone}"));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->program(), program);
    EXPECT_EQ(clone->coreObj(), files.at(0)->coreObj()) << "a clone shares its group's engine object";
    EXPECT_FALSE(ZSafeObjectRegistry::instance()->contains("{no-layer}")) << "no layer, no file";
    EXPECT_EQ(guidsOf(program->getAllFiles(-1)), (QStringList{files.at(1)->guid(), files.at(0)->guid(), "{new-clone}"}));
    EXPECT_EQ(fileCalls(clone, {"Seek"}).value(0), fileOf(clone)->name + ".Seek(4000,0)");
}

TEST_F(ProgramRestore, RemovingStageProgramsRebuildsTheirPreplansPacks)
{
    ZDataPack stored = storedPack("scene", {makeMedia(MT_Video, "a")});
    ZDataPack broken;
    broken.setName("garbage");
    ZPrePlanMediaItem *preplan = makePreplan({stored, broken});
    ZProgramManager::PositionMap positions;
    ZProgramManager::PageMap pages;
    QStringList restored;
    ASSERT_NE(manager->restoreProgram(statePack(preplan->guid(), output->guid(), false), false, positions, pages,
                                      restored),
              nullptr);
    EXPECT_TRUE(manager->removeStagePrograms(output));
    EXPECT_TRUE(output->programList().isEmpty());
    const auto *record = dynamic_cast<const st_PreplanMediaStru *>(&preplan->info());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->programs.childCount(), 1) << "only valid program packs are kept";
    EXPECT_FALSE(record->programs.child(0).isSameNode(stored)) << "as fresh copies";
    EXPECT_TRUE(record->programs.child(0) == stored);
    EXPECT_TRUE(manager->removeStagePrograms(nullptr));
}
