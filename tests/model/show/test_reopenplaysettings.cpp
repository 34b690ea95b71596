// A project saved with a file's play settings and opened again through the launcher's own
// program container: the reopened file plays by the saved cut, count, offset and end mode, and
// keeps them through the next change and save.

#include <functional>

#include "reopenfixture.h"
#include "zvtestenv.h"

using namespace showtest;

class ReopenedPlaySettings : public ReopenFixture
{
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
