#include <QCoreApplication>

#include "showfixture.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zshowengine.h"

using namespace showtest;

class ProgramPlayback : public ShowTest
{
protected:
    ZProgramItem *program = nullptr;
    QString core;
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p");
        ASSERT_TRUE(program->createProgCoreObj());
        core = recording::nameOf(program->coreObj());
        log.clear();
    }
    QStringList engineCalls() const { return log.callsOf(core); }
};

TEST_F(ProgramPlayback, WithoutAnEngineProgramPlayPauseAndSeekFail)
{
    ZProgramItem bare("{bare}", "bare");
    Probe probe({1265});
    EXPECT_LT(bare.play(100), 0);
    EXPECT_FALSE(bare.isProgramPlaying()) << "a failed play leaves the flag";
    bare.setProgramPlaying(true);
    EXPECT_LT(bare.pause(100), 0);
    EXPECT_TRUE(bare.isProgramPlaying());
    EXPECT_LT(bare.seek(5000, 100), 0);
    EXPECT_TRUE(bare.isSeeked()) << "no seek runs, so none is pending";
    EXPECT_LT(bare.playEx(true, {}, 100), 0);
    QList<ZRenderRectBase *> none;
    EXPECT_LT(bare.playWithRender(none, 100), 0);

    EXPECT_EQ(bare.stop(100), 1);
    EXPECT_FALSE(bare.isProgramPlaying());
    ASSERT_EQ(probe.count(1265), 1);
    const auto code = probe.payload<std::pair<int, QString>>(0);
    EXPECT_EQ(code.first, 2);
    EXPECT_EQ(code.second, "{bare}");
    EXPECT_EQ(bare.addRenderItem(nullptr), 1);
}

TEST_F(ProgramPlayback, PlayPauseStopAndSeekOnTheClock)
{
    EXPECT_EQ(program->play(1500), S_OK);
    EXPECT_TRUE(program->isProgramPlaying());
    EXPECT_EQ(program->pause(1600), S_OK);
    EXPECT_FALSE(program->isProgramPlaying());
    program->setProgramPlaying(true);
    EXPECT_EQ(program->stop(12345), S_OK);
    EXPECT_FALSE(program->isProgramPlaying());
    EXPECT_EQ(program->seek(3000, 1700), S_OK);
    EXPECT_FALSE(program->isSeeked()) << "until the engine reports the seek complete";
    EXPECT_EQ(engineCalls(),
              QStringList({core + ".Play(1500)", core + ".Pause(1600)", core + ".Stop(0)", core + ".Seek(3000,1700)"}));

    reportProgramState(program, PS_SEEK_COMPLETE);
    EXPECT_TRUE(program->isSeeked());
}

TEST_F(ProgramPlayback, EngineFailuresChangeNothing)
{
    log.failing = {"Play", "Pause", "Stop", "Seek"};
    EXPECT_LT(program->play(1), 0);
    EXPECT_FALSE(program->isProgramPlaying());
    program->setProgramPlaying(true);
    EXPECT_LT(program->pause(1), 0);
    Probe probe({1265});
    EXPECT_LT(program->stop(1), 0);
    EXPECT_TRUE(program->isProgramPlaying());
    EXPECT_EQ(probe.count(1265), 0);
    EXPECT_LT(program->seek(10, 1), 0);
    EXPECT_TRUE(program->isSeeked()) << "a refused seek is not pending";
}

TEST_F(ProgramPlayback, PlayStateReports)
{
    Probe probe({1265, 1272});
    struct Case
    {
        int state;
        int code; // -1: no 1265
    } cases[] = {{PS_SEEK_COMPLETE, -1}, {PS_PAUSED, 1}, {PS_PLAYING, 0}, {PS_STOPED, 2}, {PS_BUFFERING, -1}};
    for (const Case &c : cases) {
        probe.clear();
        reportProgramState(program, c.state);
        EXPECT_EQ(program->getCoreState(), c.state);
        if (c.code < 0) {
            EXPECT_EQ(probe.count(1265), 0) << c.state;
        } else {
            ASSERT_EQ(probe.count(1265), 1) << c.state;
            const auto code = probe.payload<std::pair<int, QString>>(0);
            EXPECT_EQ(code.first, c.code);
            EXPECT_EQ(code.second, program->guid());
        }
        EXPECT_EQ(probe.count(1272), 0) << "1272 is queued";
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(probe.count(1272), 1) << c.state;
    }
}

TEST_F(ProgramPlayback, CurrentStateDurationVolumeAndLoading)
{
    recording::Program *engineProgram = programOf(program);
    reportProgramState(program, PS_PLAYING);
    engineProgram->progress = 500;
    EXPECT_EQ(program->curState(), ZProgramItem::StatePlaying);
    reportProgramState(program, PS_PAUSED);
    EXPECT_EQ(program->curState(), ZProgramItem::StateHasProgress);
    engineProgram->progress = 0;
    EXPECT_EQ(program->curState(), ZProgramItem::StateAtStart);

    EXPECT_EQ(engineProgram->duration, 1) << "the record's duration was handed over";
    program->setDuration(9000);
    EXPECT_EQ(engineProgram->duration, 9000);
    engineProgram->duration = 12000;
    EXPECT_EQ(program->duration(), 12000);
    EXPECT_EQ(program->getProgramInfo().duration, 12000);

    program->setVolume(40);
    EXPECT_EQ(program->getVolume(), 40);
    EXPECT_TRUE(log.calls.contains(core + ".SetAudioVolume(40)"));

    EXPECT_TRUE(program->isLoaded());
    engineProgram->loaded = 0;
    EXPECT_FALSE(program->isLoaded());

    ZProgramItem *other = makeProgram("other");
    program->syncPlayProgress(other);
    EXPECT_TRUE(log.calls.contains(core + ".SyncPlayProgress:null()"));
    other->createProgCoreObj();
    program->syncPlayProgress(other);
    EXPECT_TRUE(log.calls.contains(core + ".SyncPlayProgress:" + recording::nameOf(other->coreObj()) + "()"));
}

TEST_F(ProgramPlayback, FileAndRectangleForms)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v");
    ZMediaItemBase *picture = makeMedia(MT_Picture, "p");
    program->open(output, false);
    ZProgramFileItemBase *a = place(program->getLayer(0), video);
    ZProgramFileItemBase *b = place(program->getLayer(0), picture);
    const QString fa = recording::nameOf(a->coreObj());
    const QString fb = recording::nameOf(b->coreObj());
    log.clear();

    EXPECT_EQ(program->playEx(true, {a, nullptr, b}, 200), S_OK);
    EXPECT_TRUE(program->isProgramPlaying());
    EXPECT_EQ(program->pauseEx(true, {a}, 300), S_OK);
    EXPECT_FALSE(program->isProgramPlaying());
    EXPECT_EQ(program->seekEx(700, {b}, 400), S_OK);
    EXPECT_EQ(program->seekEx(700, {}, 500), S_OK) << "an empty list pauses the program";
    EXPECT_EQ(engineCalls(), QStringList({core + ".PlayFile:" + fa + "+null+" + fb + "(200,1,3)",
                                          core + ".PauseFile:" + fa + "(300,1,1)",
                                          core + ".SeekFile:" + fb + "(700,400,1)", core + ".Pause(500)"}));

    log.clear();
    ZRenderRectBase *ra = a->renderRect();
    ra->setVisible(false);
    QList<ZRenderRectBase *> rects{ra, nullptr};
    EXPECT_EQ(program->playWithRender(rects, 900), S_OK);
    EXPECT_EQ(rects.size(), 1) << "null entries are dropped from the caller's list";
    EXPECT_TRUE(ra->isVisible());
    EXPECT_TRUE(program->isProgramPlaying());
    EXPECT_TRUE(engineCalls().contains(core + ".PlayEx:" + recording::nameOf(ra->renderItem()) + "(1,900)"));

    log.failing = {"PauseEx"};
    ra->setVisible(false);
    EXPECT_LT(program->pauseWithRender(rects, 950), 0);
    EXPECT_FALSE(ra->isVisible()) << "a refused pause shows nothing";
    EXPECT_TRUE(program->isProgramPlaying());
}

TEST_F(ProgramPlayback, EngineProgramLifetime)
{
    EXPECT_TRUE(program->createProgCoreObj()) << "a second call keeps the program";
    EXPECT_EQ(log.count("engine.CreateProgram()"), 0);
    program->deleteCoreObj();
    EXPECT_EQ(program->coreObj(), nullptr);
    EXPECT_TRUE(engine->programs.isEmpty());

    log.failing = {"CreateProgram"};
    EXPECT_FALSE(program->createProgCoreObj());
    EXPECT_EQ(program->coreObj(), nullptr);

    ZShowEngine::setPlayer(nullptr);
    log.failing.clear();
    EXPECT_FALSE(program->createProgCoreObj());
    ZShowEngine::setPlayer(engine.get());
}

TEST_F(ProgramPlayback, CorrectionClockComesFromTheEngine)
{
    engine->clock = 123456;
    EXPECT_EQ(ZShowEngine::correctClock(2), 123456) << "a stand-alone host takes no lead";
    ZShowEngine::setPlayer(nullptr);
    EXPECT_EQ(ZShowEngine::correctClock(0), 0);
    ZShowEngine::setPlayer(engine.get());
}
