#include <QCoreApplication>

#include "showfixture.h"
#include "model/show/zetaprogramitem.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "zvgroupmaster.h"
#include <functional>
#include "model/show/zprogfilecorereplacer.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "actions/user/zusercallerimpl.h"

using namespace showtest;

// Readable texts in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Pre-edit programs whose file items share engine objects with the output's.
class FileCoreReplace : public ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        // Every look at the clock moves it on, so the short state waits end at once.
        ZUserCallerImpl::setClock([this] { return now += 20; });
    }
    void TearDown() override
    {
        ZUserCallerImpl::setClock({});
        ShowTest::TearDown();
    }
    ZProgramItem *openProgram(const QString &name, ZStageItem *stage)
    {
        ZProgramItem *program = makeProgram(name);
        program->createProgCoreObj();
        program->open(stage, true);
        return program;
    }
    // A file item of the same media holding the source's engine object.
    ZProgramFileItemBase *share(ZProgramLayerItem *layer, ZProgramFileItemBase *source)
    {
        return layer->createFileItem(filePack(source->mediaItem(), rectAt(0, 0, 100, 100)), source->coreObj(), true);
    }
    QStringList programCalls(ZProgramItem *program, const QString &operation) const
    {
        return log.callsOf(programOf(program)->name).filter("." + operation);
    }

    // The steps of the replacer's point the call woke a slave (a second client on 127.0.0.1) at, inside a
    // command of this host, as "<point>:<step>".
    static QStringList stepsWithin(ZvGroupSlave &slave, const QString &point, const std::function<void()> &call)
    {
        const QString name = QStringLiteral("ZProgFileCoreReplacer::") + point;
        EXPECT_TRUE(slave.runWithin(name, call));
        QStringList steps;
        for (int step : slave.wokenSteps(name))
            steps << point + ":" + QString::number(step);
        return steps;
    }

    qint64 now = 1000;
};

TEST_F(FileCoreReplace, FilesWithObjectsOfTheirOwnAreLeftAlone)
{
    ZProgramItem *edit = openProgram("edit", preedit);
    ZProgramFileItemBase *file = place(edit->getLayer(0), makeMedia(MT_Video, "a"));
    IZorvaneMedia *core = file->coreObj();
    log.clear();
    ZvGroupSlave slave;
    ASSERT_TRUE(slave.ready());
    const QStringList steps = stepsWithin(slave, "batchPackReplace", [&] { ZProgFileCoreReplacer::batchPackReplace(edit); });
    EXPECT_EQ(file->coreObj(), core);
    EXPECT_EQ(steps, (QStringList{"batchPackReplace:0", "batchPackReplace:382"})) << "the hosts still meet before stopping";
    EXPECT_TRUE(log.calls.filter("CreateFile").isEmpty());
}

TEST_F(FileCoreReplace, SharedFilesGetObjectsOfTheirOwnAndPlayOnAsBefore)
{
    ZProgramItem *shown = openProgram("shown", output);
    ZProgramItem *edit = openProgram("edit", preedit);
    ZProgramFileItemBase *playing = place(shown->getLayer(0), makeMedia(MT_Video, "a"));
    ZProgramFileItemBase *paused = place(shown->getLayer(0), makeMedia(MT_Video, "b"));
    ZProgramFileItemBase *ready = place(shown->getLayer(0), makeMedia(MT_Audio, "c"));
    ZProgramFileItemBase *own = place(edit->getLayer(0), makeMedia(MT_Video, "d"));
    QList<ZProgramFileItemBase *> copies;
    for (ZProgramFileItemBase *source : {playing, paused, ready})
        copies << share(edit->getLayer(0), source);
    ASSERT_EQ(copies.size(), 3);
    reportFileState(playing, PS_PLAYING);
    reportFileState(paused, PS_PAUSED);
    fileOf(playing)->bufferedTime = 4000;
    fileOf(paused)->bufferedTime = 2500;
    fileOf(ready)->startTime = 700; // a sound file reads its audio clock
    edit->setProgramPlaying(true);
    EXPECT_TRUE(ZProgFileCoreReplacer::isCandidate(copies.at(0)));
    EXPECT_FALSE(ZProgFileCoreReplacer::isCandidate(own));
    const QList<IZorvaneMedia *> sourceCores{playing->coreObj(), paused->coreObj(), ready->coreObj()};
    log.clear();

    ZvGroupSlave slave;
    ASSERT_TRUE(slave.ready());
    const QStringList steps = stepsWithin(slave, "batchPackReplace", [&] { ZProgFileCoreReplacer::batchPackReplace(edit); });

    // 398: the ends of two inner points of the replacement moved the point on by half a step each
    EXPECT_EQ(steps, (QStringList{"batchPackReplace:0", "batchPackReplace:382", "batchPackReplace:387", "batchPackReplace:397",
                                  "batchPackReplace:398", "batchPackReplace:411", "batchPackReplace:428"}));
    EXPECT_EQ((QList<IZorvaneMedia *>{playing->coreObj(), paused->coreObj(), ready->coreObj()}), sourceCores)
        << "the output keeps its objects";
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copies.at(i)->coreObj(), sourceCores.at(i));
        EXPECT_FALSE(copies.at(i)->isCoreShared(true));
        EXPECT_EQ(itemOf(copies.at(i))->source, static_cast<IZorvaneRenderObject *>(copies.at(i)->coreObj())) << "the rectangle shows the new object";
    }
    const qint64 positions[] = {4000, 2500, 700};
    for (int i = 0; i < 3; ++i) {
        const QStringList seeks = log.callsOf(fileOf(copies.at(i))->name).filter(".Seek(");
        ASSERT_EQ(seeks.size(), 1) << i;
        EXPECT_TRUE(seeks.at(0).contains(QString(".Seek(%1,").arg(positions[i]))) << qPrintable(seeks.at(0));
    }
    // Only the file that was playing starts again, in the playing program.
    const QStringList plays = programCalls(edit, "PlayFile");
    ASSERT_EQ(plays.size(), 1);
    EXPECT_TRUE(plays.at(0).contains("PlayFile:" + fileOf(copies.at(0))->name + "(")) << qPrintable(plays.at(0));
    EXPECT_TRUE(edit->isProgramPlaying());
}

TEST_F(FileCoreReplace, OtherOperationsOnTheProgramDecideWhatIsRestored)
{
    const struct
    {
        int flag;
        bool seeks;
        bool restarts;
    } cases[] = {{0, true, true}, {3, false, false}, {4, true, false}};
    for (const auto &c : cases) {
        ZProgramItem *shown = openProgram("shown", output);
        ZProgramItem *edit = openProgram("edit", preedit);
        ZProgramFileItemBase *source = place(shown->getLayer(0), makeMedia(MT_Video, "a"));
        ZProgramFileItemBase *copy = share(edit->getLayer(0), source);
        reportFileState(source, PS_PLAYING);
        edit->setOpFlag(c.flag);
        log.clear();
        ZProgFileCoreReplacer::batchPackReplace(edit);
        EXPECT_NE(copy->coreObj(), source->coreObj()) << c.flag;
        EXPECT_EQ(!log.callsOf(fileOf(copy)->name).filter(".Seek(").isEmpty(), c.seeks) << c.flag;
        EXPECT_EQ(!programCalls(edit, "PauseFile").isEmpty() || !programCalls(edit, "PlayFile").isEmpty(), c.restarts)
            << c.flag;
        container.clear();
    }
}

TEST_F(FileCoreReplace, ExcludedKindsAndOwnClonesAreNoCandidates)
{
    ZProgramItem *shown = openProgram("shown", output);
    ZProgramItem *edit = openProgram("edit", preedit);
    ZProgramFileItemBase *sequence = place(shown->getLayer(0), makeMedia(MT_ImageSequence, "frames"));
    ZProgramFileItemBase *sharedSequence = share(edit->getLayer(0), sequence);
    ZProgramFileItemBase *single = place(shown->getLayer(0), makeMedia(MT_Video, "single", 60000, true));
    ZProgramFileItemBase *sharedSingle = share(edit->getLayer(0), single);
    ZProgramFileItemBase *original = place(edit->getLayer(0), makeMedia(MT_Video, "clip"));
    ZProgramFileItemBase *clone = share(edit->getLayer(0), original);
    original->setCloneID("{group}");
    clone->setCloneID("{group}");
    for (ZProgramFileItemBase *file : {sharedSequence, sharedSingle, original, clone})
        EXPECT_FALSE(ZProgFileCoreReplacer::isCandidate(file));
    const IZorvaneMedia *before = clone->coreObj();
    ZProgFileCoreReplacer::batchPackReplace(edit);
    EXPECT_EQ(sharedSequence->coreObj(), sequence->coreObj());
    EXPECT_EQ(clone->coreObj(), before);
    EXPECT_EQ(original->coreObj(), before);
}

TEST_F(FileCoreReplace, AnOutputFileNamesItsHolderInTheGivenProgram)
{
    ZProgramItem *shown = openProgram("shown", output);
    ZProgramItem *edit = openProgram("edit", preedit);
    ZProgramFileItemBase *source = place(shown->getLayer(0), makeMedia(MT_Video, "a"));
    ZProgramFileItemBase *holder = share(edit->getLayer(0), source);
    ZvGroupSlave slave;
    ASSERT_TRUE(slave.ready());
    QStringList steps = stepsWithin(slave, "packReplace", [&] { ZProgFileCoreReplacer::packReplaceOne(source, edit); });
    EXPECT_NE(holder->coreObj(), source->coreObj());
    EXPECT_EQ(steps.value(1), "packReplace:259") << "the first step after the point opened";
    EXPECT_TRUE(steps.contains("packReplace:270"));
    // Nothing shared any more: nothing to do.
    steps = stepsWithin(slave, "packReplace", [&] { ZProgFileCoreReplacer::packReplaceOne(source, edit); });
    EXPECT_EQ(steps, QStringList{"packReplace:0"}) << "the point opens and meets at no step";
    ZProgFileCoreReplacer::packReplace({source}, nullptr);
}

TEST_F(FileCoreReplace, PreeditReplacementLeavesZetaProgramsAlone)
{
    ZProgramItem *shown = openProgram("shown", output);
    ZProgramFileItemBase *source = place(shown->getLayer(0), makeMedia(MT_Video, "a"));
    ZProgramItem *edit = openProgram("edit", preedit);
    ZProgramFileItemBase *copy = share(edit->getLayer(0), source);
    ZDataPack zetaPack = ZProgramItem::makeProgramPack(ZSafeObjectRegistry::createGuid(), "zeta",
                                                       {ZSafeObjectRegistry::createGuid()});
    zetaPack.setValue("bIsZeta", true);
    ZProgramItem *zeta = ZProgramManager::instance()->createProgram(zetaPack);
    ASSERT_TRUE(zeta->isZeta());
    zeta->createProgCoreObj();
    zeta->open(preedit, true);
    ZProgramFileItemBase *zetaCopy = share(zeta->getLayer(0), source);
    ZProgramManager::instance()->preeditReplaceAllFileCore();
    EXPECT_NE(copy->coreObj(), source->coreObj());
    EXPECT_EQ(zetaCopy->coreObj(), source->coreObj());
}
