#include <QCoreApplication>

#include "actions/commands/cmdpreeditoutputbegin.h"
#include "showfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "model/show/zetaprogramitem.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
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
#include "model/show/zswitchdetector.h"
#include "zvtestenv.h"
#include "zvswitchmessages.h"

using namespace showtest;

// Pre-edit programs opened from pre-plans, put on the output.
class PreeditOutput : public ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        ZSwitchDetector::instance();
        ZConfiger::instance()->setConfigValue("RT_BlackOutput", false);
        for (const QString &id : {ZStageIds::ZetaOutputStage, ZStageIds::ZetaPreeditStage}) {
            auto *stage = new ZStageItem(id, "zeta");
            ZStageManager::instance()->addStage(stage);
            zetaStages.append(stage);
        }
    }
    void TearDown() override
    {
        zmsg::post<ZMsg::OutputSwitchEnd>(nullptr, false);
        container.clear();
        for (ZStageItem *stage : zetaStages) {
            ZStageManager::instance()->removeStage(stage);
            delete stage;
        }
        ShowTest::TearDown();
    }
    // Opens the pre-plan's stored program on a stage as the restore does.
    ZProgramItem *openOn(ZPrePlanMediaItem *preplan, ZStageItem *stage)
    {
        ZDataPack state;
        state.setName("Program");
        state.setValue("from", preplan->guid());
        state.setValue("stage", stage->guid());
        ZProgramManager::PositionMap positions;
        ZProgramManager::PageMap pages;
        QStringList restored;
        return manager->restoreProgram(state, false, positions, pages, restored);
    }
    static ZDataPack zetaPack(ZDataPack pack)
    {
        pack.setValue("bIsZeta", true);
        return pack;
    }
    static QStringList namesOn(ZStageItem *stage)
    {
        QStringList names;
        for (ZProgramItem *program : stage->programList())
            names << program->getName();
        return names;
    }

    ZProgramManager *manager = ZProgramManager::instance();
    QList<ZStageItem *> zetaStages;
};

TEST_F(PreeditOutput, ThePreeditSceneReplacesTheOutputAndStaysOnThePreeditStage)
{
    ZPrePlanMediaItem *shown = makePreplan({storedPack("shown", {makeMedia(MT_Video, "old")})});
    ZProgramItem *leaving = openOn(shown, output);
    ASSERT_NE(leaving, nullptr);
    const QString pre = QCoreApplication::translate("ZProgramManager", "预编节目");
    ZPrePlanMediaItem *next = makePreplan({storedPack(pre, {makeMedia(MT_Video, "a"), makeMedia(MT_Video, "b")})});
    ZProgramItem *edited = openOn(next, preedit);
    ASSERT_NE(edited, nullptr);
    const QStringList editedFiles = [&] {
        QStringList list;
        for (ZProgramFileItemBase *file : edited->getAllFiles(-1))
            list << file->guid();
        return list;
    }();

    ZProgramFlows::outputPreedit();

    // The cut runs with the pre-plans' durations
    EXPECT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000))
        << "the output switch has ended";
    EXPECT_EQ(namesOn(output), QStringList{QCoreApplication::translate("ZProgramManager", "实时节目")});
    ZProgramItem *arrived = output->firstProgram();
    ASSERT_NE(arrived, nullptr);
    EXPECT_NE(arrived, edited);
    EXPECT_EQ(arrived->switchFlag(), 0);
    EXPECT_EQ(arrived->fileCount(-1), 2);
    ASSERT_NE(arrived->fromPreplan(), nullptr);
    EXPECT_EQ(arrived->fromPreplan()->cloneSource(false), next) << "built from a clone of the pre-plan";
    EXPECT_TRUE(arrived->isProgramPlaying()) << "the new program's pre-plan is played";
    EXPECT_FALSE(log.calls.filter(programOf(arrived)->name + ".Play(").isEmpty());

    // The pre-edit stage keeps its program, files and name.
    EXPECT_EQ(preedit->programList(), QList<ZProgramItem *>{edited});
    EXPECT_EQ(edited->getName(), pre);
    QStringList files;
    for (ZProgramFileItemBase *file : edited->getAllFiles(-1))
        files << file->guid();
    EXPECT_EQ(files, editedFiles);
    for (ZProgramFileItemBase *file : arrived->getAllFiles(-1))
        EXPECT_FALSE(editedFiles.contains(file->guid())) << "copies bear GUIDs of their own";
}

TEST_F(PreeditOutput, CopiesTakeTheMapGuidsAndMarkBothSides)
{
    ZPrePlanMediaItem *shown = makePreplan({storedPack("shown", {})});
    ZProgramItem *leaving = openOn(shown, output);
    ZPrePlanMediaItem *preplan =
        makePreplan({storedPack("main", {makeMedia(MT_Video, "a")}), zetaPack(storedPack("zeta", {makeMedia(MT_Video, "b")}))});
    ZProgramItem *main = openOn(preplan, preedit);
    ZProgramItem *zeta = openOn(preplan, zetaStages.at(1));
    ASSERT_NE(main, nullptr);
    ASSERT_NE(zeta, nullptr);
    // The Zeta program stands on the pre-edit stage too, as the operator arranged it.
    zeta->close();
    zeta->createProgCoreObj();
    zeta->open(preedit, true);
    ASSERT_TRUE(zeta->isZeta());

    CmdImpl::Canvas::PreeditOutputBegin begin({"{preplan-copy}"});
    const QMap<QString, QString> map = begin.guidMap();
    EXPECT_EQ(map.value(preplan->guid()), "{preplan-copy}");
    ASSERT_TRUE(map.contains(main->guid()));
    const QStringList made = manager->copyPreeditToOutput(map);
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(leaving->switchFlag(), 2);
    EXPECT_EQ(made.at(0), map.value(main->guid())) << "every host names the copy alike";
    auto *mainCopy = dynamic_cast<ZProgramItem *>(ZSafeObjectRegistry::instance()->find(made.at(0)));
    auto *zetaCopy = dynamic_cast<ZetaProgramItem *>(ZSafeObjectRegistry::instance()->find(made.at(1)));
    ASSERT_NE(mainCopy, nullptr);
    ASSERT_NE(zetaCopy, nullptr);
    EXPECT_EQ(mainCopy->switchFlag(), 1);
    EXPECT_EQ(mainCopy->renderStage(), output);
    EXPECT_EQ(zetaCopy->renderStage(), zetaStages.at(0)) << "a Zeta program goes to the real Zeta stage";
    EXPECT_FALSE(zetaCopy->zetaSync());
    EXPECT_EQ(zetaCopy->getName(), "zeta");
    EXPECT_EQ(mainCopy->fromPreplan(), zetaCopy->fromPreplan()) << "one clone per pre-plan";
    EXPECT_EQ(mainCopy->fromPreplan()->guid(), "{preplan-copy}");
    EXPECT_EQ(mainCopy->getAllFiles(-1).value(0)->guid(), map.value(main->getAllFiles(-1).value(0)->guid()));

    // Packing during the switch leaves the outgoing program out.
    ZDataPack saved;
    manager->packPrograms(saved);
    for (const ZDataPack &state : saved.children())
        EXPECT_NE(state.value("from").toString(), shown->guid());
}

TEST_F(PreeditOutput, BlackOutputEmptiesTheRealProgramsFirst)
{
    ZPrePlanMediaItem *shown = makePreplan({storedPack("shown", {makeMedia(MT_Video, "old")})});
    ZProgramItem *leaving = openOn(shown, output);
    ZPrePlanMediaItem *next = makePreplan({storedPack("next", {makeMedia(MT_Video, "a")})});
    openOn(next, preedit);
    ZConfiger::instance()->setConfigValue("RT_BlackOutput", true);
    int filesWhenCopied = -1;
    bool blackWhenCopied = true;
    container.onCreateProgram = [&](ZProgramItem *) {
        filesWhenCopied = leaving->fileCount(-1);
        blackWhenCopied = ZConfiger::instance()->getConfigBool("RT_BlackOutput");
    };
    ZProgramFlows::outputPreedit();
    container.onCreateProgram = nullptr;
    ASSERT_TRUE(zvtest::waitUntil([] { return ZSwitchDetector::instance()->canSwitch(); }, 10000));
    EXPECT_EQ(filesWhenCopied, 0);
    EXPECT_FALSE(blackWhenCopied);
    EXPECT_EQ(namesOn(output), QStringList{"next"});
}

TEST_F(PreeditOutput, NothingHappensWhileAnotherSwitchRuns)
{
    ZPrePlanMediaItem *shown = makePreplan({storedPack("shown", {})});
    ZProgramItem *leaving = openOn(shown, output);
    openOn(makePreplan({storedPack("next", {})}), preedit);
    zvtest::beginPreplanSwitch();
    ZProgramFlows::outputPreedit();
    zvtest::endPreplanSwitch();
    EXPECT_EQ(output->programList(), QList<ZProgramItem *>{leaving});
    EXPECT_EQ(leaving->switchFlag(), 0);
    EXPECT_EQ(container.programs().size(), 2);
}
