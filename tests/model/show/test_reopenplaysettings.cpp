// A project saved with a file's play settings and opened again through the launcher's own
// program container: the reopened file plays by the saved cut, count, offset and end mode, and
// keeps them through the next change and save.

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "showfixture.h"
#include "izorvanemedia.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "actions/user/zprogramflows.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "zlauncherprogramcontainer.h"
#include "zvtestenv.h"

using namespace showtest;

namespace {

// What the engine's render item of a file was last given, as the recording engine wrote it.
QString lastPlayProperty(const recording::Log &log, const recording::RenderItem *item)
{
    if (!item)
        return QStringLiteral("no render item");
    const QStringList calls = log.callsOf(item->name).filter(QStringLiteral(".SetPlayProperty("));
    return calls.isEmpty() ? QStringLiteral("never given") : calls.last().section(QLatin1Char('.'), -1);
}

} // namespace

class ReopenedPlaySettings : public ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        launcher = std::make_unique<ZLauncherProgramContainer>();
        ZProgramManager::instance()->setContainer(launcher.get());
        clip = makeMedia(MT_Video, "clip", 60000);
        picture = makeMedia(MT_Picture, "next");
    }
    void TearDown() override
    {
        zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
        closePrograms();
        ZProgramManager::instance()->setContainer(&container);
        launcher.reset();
        // The fixture deletes the pre-plans it made, the group the clones opened from them
        for (ZPrePlanMediaItem *preplan : {first, second}) {
            if (preplan)
                preplan->setParent(nullptr);
        }
        group.reset();
        ShowTest::TearDown();
    }

    void closePrograms()
    {
        for (ZProgramItem *program : QList<ZProgramItem *>(launcher->programs()))
            launcher->removeProgram(program);
    }

    // Two pre-plans of one library group, the first holding the clip with the given file pack
    // values, the second a picture.
    void makeShow(const QMap<QString, QVariant> &settings)
    {
        ZDataPack first = storedPack("first", {clip});
        ZDataPack file = first.child(0).child(0).child(0);
        for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
            file.setValue(it.key(), it.value());
        adopt(makePreplan({first}), makePreplan({storedPack("second", {picture})}));
    }
    void adopt(ZPrePlanMediaItem *first, ZPrePlanMediaItem *second)
    {
        group = std::make_unique<QObject>();
        this->first = first;
        this->second = second;
        first->setParent(group.get());
        second->setParent(group.get());
    }

    // The project: the two pre-plans as the library saves them and the programs on the stages.
    QString save()
    {
        // As the project's save stores each stage program in the pre-plan it came from
        for (ZProgramItem *program : output->programList()) {
            ZPrePlanMediaItem *preplan = program->fromPreplan();
            auto *record = preplan ? dynamic_cast<st_PreplanMediaStru *>(&preplan->info()) : nullptr;
            if (!record || record->programs.childCount() == 0)
                continue;
            const ZDataPack stored = record->programs.child(0);
            ZDataPack current = program->bindData().clone();
            current.setValue("guid", stored.value("guid"));
            current.setValue("from", preplan->guid());
            stored.removeFromParent();
            record->programs.insertChild(current, 0);
        }
        ZDataPack project;
        project.setName("Project");
        for (ZPrePlanMediaItem *preplan : {first, second}) {
            ZDataPack media;
            preplan->writePack(media);
            project.appendChild(media);
        }
        ZDataPack programs;
        ZProgramManager::instance()->packPrograms(programs);
        project.appendChild(programs);
        const QString path = folder.filePath(QStringLiteral("show%1.bin").arg(++saves));
        EXPECT_TRUE(project.saveBinaryFile(path));
        return path;
    }

    // Quits the show and opens the saved project: pre-plans first, then the stage programs.
    ZProgramFileItemBase *reopen(const QString &path)
    {
        closePrograms();
        EXPECT_TRUE(output->programList().isEmpty());
        for (ZPrePlanMediaItem *preplan : {first, second})
            preplan->setParent(nullptr);
        group.reset();
        for (ZPrePlanMediaItem *preplan : {first, second}) {
            preplans.removeOne(preplan);
            delete preplan;
        }
        bool ok = false;
        const ZDataPack project = ZDataPack::loadBinaryFile(path, &ok);
        EXPECT_TRUE(ok);
        QList<ZPrePlanMediaItem *> loaded;
        for (int i = 0; i < 2; ++i) {
            st_PreplanMediaStru record;
            record.unpack(project.child(i));
            loaded << makePreplan(record.programs.children().toList(), record.resourceid);
        }
        adopt(loaded.at(0), loaded.at(1));
        log.clear();
        ZProgramFlows::loadPrograms(project.child(2), false);
        ZProgramItem *shown = output->firstProgram();
        if (!shown || shown->getAllFiles(-1).size() != 1)
            return nullptr;
        ZMediaManager::instance()->setCurrentItem(shown->fromPreplan());
        return shown->getAllFiles(-1).first();
    }

    // The first pre-plan on the output, as the show stood when it was saved.
    bool openFirst()
    {
        ZDataPack state;
        state.setName("Program");
        state.setValue("from", first->guid());
        state.setValue("stage", output->guid());
        state.setValue("invokeType", 0);
        ZProgramManager::PositionMap positions;
        ZProgramManager::PageMap pages;
        QStringList restored;
        return ZProgramManager::instance()->restoreProgram(state, false, positions, pages, restored) != nullptr;
    }

    bool shownFrom(ZPrePlanMediaItem *preplan) const
    {
        for (ZProgramItem *program : output->programList()) {
            ZPrePlanMediaItem *from = program->fromPreplan();
            if (from && (from == preplan || from->cloneSource(true) == preplan))
                return true;
        }
        return false;
    }

    QTemporaryDir folder;
    std::unique_ptr<ZLauncherProgramContainer> launcher;
    std::unique_ptr<QObject> group;
    ZMediaItemBase *clip = nullptr;
    ZMediaItemBase *picture = nullptr;
    ZPrePlanMediaItem *first = nullptr;
    ZPrePlanMediaItem *second = nullptr;
    int saves = 0;
};

// Offset 7000, cut 1000-3000 (2000 long), no loop, hold at the end, cut on, count mode, 3 plays.
static const char *const SavedCutAndCount = "SetPlayProperty(7000,1000,3000,2000,0,1,1,2,3)";

TEST_F(ReopenedPlaySettings, TheReopenedFilePlaysTheCutThreeTimesThenChainsTheNextPreplan)
{
    makeShow({{"playMode", 2}, {"playCount", 3}, {"enableTimeCut", true}, {"starttime", 1000},
              {"endtime", 3000}, {"offsettime", 7000}, {"loop", false}, {"endMode", 2}, {"playtime", 2000}});
    ASSERT_TRUE(openFirst());

    ZProgramFileItemBase *file = reopen(save());
    ASSERT_NE(file, nullptr);
    const ZPlayProperty play = file->playProperty();
    EXPECT_EQ(play.cutStart, 1000);
    EXPECT_EQ(play.cutEnd, 3000);
    EXPECT_EQ(play.cutEnabled, 1);
    EXPECT_EQ(play.offset, 7000);
    EXPECT_EQ(play.playMode, 2);
    EXPECT_EQ(play.playCount, 3);
    EXPECT_EQ(play.loop, 0) << "a counted play does not loop";
    EXPECT_EQ(play.holdAtEnd, 1);
    EXPECT_EQ(file->playLength(), 6000);
    EXPECT_EQ(lastPlayProperty(log, itemOf(file)), SavedCutAndCount) << "the engine plays the cut 3 times";

    ASSERT_TRUE(file->hasStateHandler(PS_PLAY_COMPLETE)) << "end mode 2 is armed";
    reportFileState(file, PS_PLAYING);
    reportFileState(file, PS_PLAY_COMPLETE);
    EXPECT_TRUE(zvtest::waitUntil([&] { return shownFrom(second); }, 10000)) << "the next pre-plan follows";
}

TEST_F(ReopenedPlaySettings, AnEndModeChangeThenSaveAndReopenKeepsTheCutAndTheCount)
{
    makeShow({{"playMode", 2}, {"playCount", 3}, {"enableTimeCut", true}, {"starttime", 1000},
              {"endtime", 3000}, {"offsettime", 7000}, {"loop", false}, {"endMode", 2}, {"playtime", 2000}});
    ASSERT_TRUE(openFirst());

    const struct
    {
        const char *step;
        std::function<void(ZProgramFileItemBase *)> change;
        int endMode;
        int loop;
    } steps[] = {
        // The canvas menu's "stop at the end"; then a loop switched on and off, and "hold the last frame"
        {"end mode 0", [](ZProgramFileItemBase *f) { f->setEndMode(0, false, false, true); }, 0, 0},
        {"loop on and off, end mode 1",
         [](ZProgramFileItemBase *f) {
             f->setLoop(true);
             f->setLoop(false);
             f->setEndMode(1, false, false, true);
         },
         1, 0},
    };
    for (const auto &step : steps) {
        ZProgramFileItemBase *file = reopen(save());
        ASSERT_NE(file, nullptr) << step.step;
        step.change(file);
        file = reopen(save());
        ASSERT_NE(file, nullptr) << step.step;
        const st_ProgramFileInfoStru *record = file->fileInfo();
        EXPECT_EQ(record->endMode, step.endMode) << step.step;
        EXPECT_TRUE(record->enableTimeCut) << step.step;
        EXPECT_EQ(record->starttime, 1000) << step.step;
        EXPECT_EQ(record->endtime, 3000) << step.step;
        EXPECT_EQ(record->playCount, 3) << step.step;
        EXPECT_EQ(record->offsettime, 7000) << step.step;
        EXPECT_EQ(record->playMode, 2) << step.step;
        EXPECT_EQ(file->playProperty().holdAtEnd, step.endMode) << step.step;
        EXPECT_EQ(file->playProperty().cutEnd, 3000) << step.step;
        EXPECT_EQ(file->playProperty().playCount, 3) << step.step;
        EXPECT_EQ(file->playProperty().loop, step.loop) << step.step;
        EXPECT_FALSE(file->hasStateHandler(PS_PLAY_COMPLETE)) << step.step << ": modes 0 and 1 run no end action";
    }
}
