#include <QCoreApplication>

#include "showfixture.h"
#include "zvchangerecord.h"
#include "model/show/st_programfileinfostru.h"
#include "model/rects/zrenderrectbase.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/stage/zcanvasitem.h"
#include "base/core/zdatapack.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageitem.h"

using namespace showtest;

class ProgramManager : public ShowTest
{
protected:
    ZProgramManager *manager = ZProgramManager::instance();
    ZProgramItem *openProgram(const QString &name, ZStageItem *stage, int files)
    {
        ZProgramItem *program = makeProgram(name);
        program->createProgCoreObj();
        program->open(stage, true);
        for (int i = 0; i < files; ++i)
            place(program->getLayer(0), makeMedia(MT_Video, name + QString::number(i)));
        return program;
    }
    void TearDown() override
    {
        manager->setCurSelectFile(nullptr);
        ShowTest::TearDown();
    }
};

TEST_F(ProgramManager, WithoutContainerEverythingIsEmpty)
{
    manager->setContainer(nullptr);
    EXPECT_TRUE(manager->programs().isEmpty());
    EXPECT_EQ(manager->createProgram(ZProgramItem::makeProgramPack("{p}", "p", {"{l}"})), nullptr);
    EXPECT_FALSE(manager->removeProgramByGuid("{p}"));
    EXPECT_EQ(manager->programAt(0), nullptr);
    EXPECT_EQ(manager->totalFileCount(), 0);
    EXPECT_EQ(manager->fileItemAt(0), nullptr);
    manager->removeAllPrograms();
    manager->moveProgram(nullptr, 0);
    manager->setContainer(&container);
}

TEST_F(ProgramManager, FileItemAtRunsOverAllPrograms)
{
    ZProgramItem *first = openProgram("a", output, 3);
    ZProgramItem *second = openProgram("b", preedit, 2);
    EXPECT_EQ(manager->totalFileCount(), 5);
    const struct
    {
        int index;
        ZProgramFileItemBase *expected;
    } cases[] = {
        {0, first->getAllFiles(-1).at(0)},  {2, first->getAllFiles(-1).at(2)}, {3, second->getAllFiles(-1).at(0)},
        {4, second->getAllFiles(-1).at(1)}, {5, nullptr},                      {-1, nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(manager->fileItemAt(c.index), c.expected) << c.index;
    EXPECT_EQ(manager->realStagePrograms(), QList<ZProgramItem *>({first}));
    EXPECT_EQ(manager->preeditStagePrograms(), QList<ZProgramItem *>({second}));
    EXPECT_EQ(manager->programAt(1), second);
    EXPECT_EQ(manager->fileItemByGuid(first->getAllFiles(-1).at(1)->guid()), first->getAllFiles(-1).at(1));
    EXPECT_EQ(manager->fileItemByGuid(first->guid()), nullptr) << "a program is not a file item";
}

TEST_F(ProgramManager, SelectionMessagesComeInOrder)
{
    ZProgramItem *program = openProgram("a", output, 1);
    ZProgramFileItemBase *file = program->getAllFiles(-1).at(0);
    int token = 0;
    auto *control = reinterpret_cast<ZControlItem *>(&token);
    Probe probe({1289, 1502});

    manager->setCurSelectFile(file);
    EXPECT_EQ(probe.ids(), QList<int>({1289}));
    EXPECT_EQ(probe.payload<ZProgramFileItemBase *>(0), file);
    probe.clear();
    manager->setCurSelectFile(file);
    EXPECT_TRUE(probe.ids().isEmpty()) << "selecting the selected file again sends nothing";

    manager->setCurrentControl(control);
    ASSERT_EQ(probe.ids(), QList<int>({1289, 1502}));
    EXPECT_EQ(probe.payload<ZProgramFileItemBase *>(0), nullptr);
    EXPECT_EQ(probe.payload<ZControlItem *>(1), control);
    EXPECT_EQ(manager->curSelectFile(), nullptr);
    probe.clear();
    manager->setCurrentControl(control);
    EXPECT_TRUE(probe.ids().isEmpty());

    manager->setCurSelectFile(file);
    ASSERT_EQ(probe.ids(), QList<int>({1502, 1289}));
    EXPECT_EQ(probe.payload<ZControlItem *>(0), nullptr);
    EXPECT_EQ(probe.payload<ZProgramFileItemBase *>(1), file);
    EXPECT_EQ(manager->currentControl(), nullptr);

    // The project closing drops the selection, once.
    probe.clear();
    zmsg::post<ZMsg::ProjectClosed>(nullptr, QString(), false);
    EXPECT_EQ(probe.ids(), QList<int>({1289}));
    EXPECT_EQ(manager->curSelectFile(), nullptr);
    probe.clear();
    zmsg::post<ZMsg::ProjectClosed>(nullptr, QString(), false);
    EXPECT_TRUE(probe.ids().isEmpty());
}

TEST_F(ProgramManager, RemoveFileMessageTakesTheFileOutOfItsLayer)
{
    ZProgramItem *program = openProgram("a", output, 2);
    ZProgramFileItemBase *file = program->getAllFiles(-1).at(0);
    zmsg::post<ZMsg::RemoveFileItem>(nullptr, QString("{unknown}"), false);
    EXPECT_EQ(program->fileCount(-1), 2) << "unknown GUIDs are ignored";
    zmsg::post<ZMsg::RemoveFileItem>(nullptr, file->guid(), false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(program->fileCount(-1), 1);
    EXPECT_FALSE(program->getAllFiles(-1).contains(file));
}

TEST_F(ProgramManager, FilesForReplaceFollowsClonesInTheSameProgram)
{
    ZProgramItem *first = openProgram("a", output, 0);
    ZProgramItem *second = openProgram("b", preedit, 0);
    ZMediaItemBase *live = makeMedia(MT_Video, "live", 60000, true);
    auto clone = [&](ZProgramItem *program, const QString &id) {
        ZDataPack pack = filePack(live, rectAt(0, 0, 10, 10));
        pack.setValue("cloneID", id);
        return program->getLayer(0)->createFileItem(pack, nullptr, true);
    };
    ZProgramFileItemBase *lone = place(first->getLayer(0), makeMedia(MT_Video, "lone"));
    EXPECT_EQ(manager->filesForReplace({lone}), QList<ZProgramFileItemBase *>({lone}));

    ZProgramFileItemBase *source = clone(first, "{group}");
    ZProgramFileItemBase *twinA = clone(first, "{group}");
    ZProgramFileItemBase *twinB = clone(first, "{group}");
    ZProgramFileItemBase *elsewhere = clone(second, "{group}");
    ZProgramFileItemBase *otherGroup = clone(first, "{other}");
    ASSERT_EQ(source->coreObj(), twinA->coreObj());
    const QList<ZProgramFileItemBase *> result = manager->filesForReplace({source});
    EXPECT_EQ(result.size(), 3);
    EXPECT_EQ(result.first(), source);
    EXPECT_TRUE(result.contains(twinA));
    EXPECT_TRUE(result.contains(twinB));
    EXPECT_FALSE(result.contains(elsewhere));
    EXPECT_FALSE(result.contains(otherGroup));
}

TEST_F(ProgramManager, RemovingProgramsByStageGuidAndAll)
{
    ZProgramItem *first = openProgram("a", output, 1);
    ZProgramItem *second = openProgram("b", preedit, 1);
    ZProgramItem *third = openProgram("c", preedit, 0);
    EXPECT_TRUE(manager->removeStagePrograms(nullptr));
    EXPECT_TRUE(manager->removeStagePrograms(preedit));
    EXPECT_EQ(manager->programs(), QList<ZProgramItem *>({first}));
    (void)second;
    (void)third;
    EXPECT_FALSE(manager->removeProgramByGuid(first->getAllFiles(-1).at(0)->guid())) << "a file is not a program";
    EXPECT_TRUE(manager->removeProgramByGuid(first->guid()));
    EXPECT_TRUE(manager->programs().isEmpty());

    openProgram("d", output, 1);
    openProgram("e", preedit, 1);
    manager->removeAllPrograms();
    EXPECT_TRUE(manager->programs().isEmpty());
}

TEST_F(ProgramManager, CurrentProgramFollowsTheCurrentStage)
{
    EXPECT_EQ(manager->currentProgram(), nullptr);
    ZProgramItem *program = openProgram("a", output, 0);
    ZStageManager::instance()->setCurrentStage(output);
    EXPECT_EQ(manager->currentProgram(), output->renderCanvas() ? output->renderCanvas()->program() : nullptr);
    output->setRenderCanvas(program->renderCanvas());
    EXPECT_EQ(manager->currentProgram(), program);
    manager->setCurrentProgram(program);
    EXPECT_EQ(output->currentCanvas(), program->renderCanvas());
}

TEST_F(ProgramManager, CopyFileSettingsTakesLookAndLocks)
{
    ZProgramItem *program = openProgram("a", output, 2);
    ZProgramFileItemBase *target = program->getAllFiles(-1).at(0);
    ZProgramFileItemBase *source = program->getAllFiles(-1).at(1);
    VIDEO_PROPERTY look = source->videoProperty();
    look.alpha = 0.25f;
    source->setVideoProperty(look);
    zvtest::changeRecord(source)->fAlpha = 0.25f;
    source->setLocked(true, false);
    source->setKeepAspect(true, false);
    source->setTransparent(false, false);
    manager->copyFileSettings(target, nullptr);
    EXPECT_FALSE(target->fileInfo()->locked);
    manager->copyFileSettings(target, source);
    EXPECT_FLOAT_EQ(target->videoProperty().alpha, 0.25f);
    EXPECT_TRUE(target->fileInfo()->locked);
    EXPECT_TRUE(target->fileInfo()->keepAspect);
    EXPECT_FALSE(target->fileInfo()->transparent);
}

TEST_F(ProgramManager, CopyFileSettingsTakesCropLostSignalAndEffects)
{
    ZProgramItem *program = openProgram("a", output, 2);
    ZProgramFileItemBase *target = program->getAllFiles(-1).at(0);
    ZProgramFileItemBase *source = program->getAllFiles(-1).at(1);
    st_ProgramFileInfoStru *from = zvtest::changeRecord(source);
    from->width = 1280;
    from->height = 720;
    from->clipLeft = 128;
    from->clipUp = 72;
    from->hMirror = true;
    zvtest::changeRecord(target)->width = 640;
    zvtest::changeRecord(target)->height = 360;
    source->setLostSignalState(2, false);
    source->addEffectToFile(ZRenderEffects::HSLA, {{"alpha", 0.5}});
    target->addEffectToFile(ZRenderEffects::Clip, {{"left", 0.25}});

    manager->copyFileSettings(target, source);
    EXPECT_FLOAT_EQ(target->fileInfo()->clipLeft, 64.0f) << "the crop is scaled to the target's size";
    EXPECT_FLOAT_EQ(target->fileInfo()->clipUp, 36.0f);
    EXPECT_FLOAT_EQ(target->videoProperty().clipLeft, 64.0f);
    EXPECT_TRUE(target->fileInfo()->hMirror);
    EXPECT_EQ(target->lostSignalState(), 2);
    ZRenderRectBase *rect = target->renderRect();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->renderEffectObj(ZRenderEffects::Clip), nullptr) << "the target's own effects go";
    ASSERT_NE(rect->renderEffectObj(ZRenderEffects::HSLA), nullptr);
    EXPECT_FLOAT_EQ(effectParamFloat(rect->renderEffectObj(ZRenderEffects::HSLA)->getParams(), "alpha"), 0.5f);
    ASSERT_EQ(target->fileInfo()->Effects.childCount(), 1);
}

TEST_F(ProgramManager, ProgressPacksListEveryFileInOrder)
{
    ZProgramItem *first = openProgram("a", output, 2);
    openProgram("b", preedit, 0);
    const QList<ZProgramFileItemBase *> files = first->getAllFiles(-1);
    ASSERT_EQ(files.size(), 2);
    reportFileState(files.at(0), PS_PAUSED);
    fileOf(files.at(0))->position = 12000;

    const ZDataPack progress = manager->fileProgressPacks();
    EXPECT_EQ(progress.name(), "AllFileProgressPacks");
    ASSERT_EQ(progress.childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const ZDataPack child = progress.child(i);
        EXPECT_EQ(child.name(), "FileProgress");
        EXPECT_EQ(child.value("guid").toString(), files.at(i)->guid());
    }
    EXPECT_EQ(progress.child(0).value("progress").toLongLong(), 12000);
    EXPECT_EQ(progress.child(0).value("playStatus").toInt(), PS_PAUSED);

    const ZDataPack alignment = manager->playAlignmentPacks();
    EXPECT_EQ(alignment.name(), "PlayAlignmentPacks");
    ASSERT_EQ(alignment.childCount(), 2);
    EXPECT_EQ(alignment.child(1).name(), "FilePlayAlignment");
    EXPECT_EQ(alignment.child(1).value("guid").toString(), files.at(1)->guid());
    EXPECT_TRUE(alignment.child(1).contains("llSyncClock"));

    manager->setContainer(nullptr);
    EXPECT_EQ(manager->fileProgressPacks().childCount(), 0);
    manager->setContainer(&container);
}

TEST_F(ProgramManager, AlignmentPacksCarryTheEngineSyncTriple)
{
    ZProgramItem *program = openProgram("a", output, 2);
    const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    ASSERT_EQ(files.size(), 2);
    recording::File *first = fileOf(files.at(0));
    first->syncClock = 987654321012LL;
    first->syncPosition = 4500;
    first->syncState = PS_PLAYING;
    recording::File *second = fileOf(files.at(1));
    second->syncClock = 77;
    second->syncPosition = 88;
    second->syncState = PS_PAUSED;
    log.failing.insert(second->name + ".GetSyncInfo");

    // The binary form travels between hosts: every key must survive it.
    const ZDataPack alignment = ZDataPack::fromByteArray(manager->playAlignmentPacks().toByteArray());
    ASSERT_EQ(alignment.childCount(), 2);
    const ZDataPack entry = alignment.child(0);
    EXPECT_EQ(entry.attributes().keys(), (QStringList{"guid", "llSyncClock", "llSyncPos", "iSyncPlayStatus"}));
    EXPECT_EQ(entry.value("llSyncClock").toLongLong(), 987654321012LL);
    EXPECT_EQ(entry.value("llSyncPos").toLongLong(), 4500);
    EXPECT_EQ(entry.value("iSyncPlayStatus").toInt(), PS_PLAYING);
    // A medium that cannot answer gives zeros, not half-written values.
    const ZDataPack failed = alignment.child(1);
    EXPECT_EQ(failed.value("guid").toString(), files.at(1)->guid());
    EXPECT_EQ(failed.value("llSyncClock").toLongLong(), 0);
    EXPECT_EQ(failed.value("llSyncPos").toLongLong(), 0);
    EXPECT_EQ(failed.value("iSyncPlayStatus").toInt(), 0);
}
