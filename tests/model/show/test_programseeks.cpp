// Step seeks and group seeks of a program on the recording engine: every file is sought by the
// step, the program waits for the seek to complete, playing files keep playing afterwards.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include "recordingengine.h"
#include "showfixture.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zfileflows.h"
#include "base/core/zreadywait.h"

using namespace showtest;

namespace {

// Calls without their clock argument, which depends on the time of the run.
QStringList seeksWithoutClock(const QStringList &calls)
{
    QStringList out;
    for (QString call : calls) {
        call.replace(QRegularExpression(",-?\\d+\\)$"), ")");
        out << call.replace(QRegularExpression("^([^(]*\\.(Pause|Play)\\()-?\\d+\\)$"), "\\1)");
    }
    return out;
}

} // namespace

class ProgramSeeks : public ShowTest
{
protected:
    ZProgramItem *program = nullptr;
    ZProgramFileItemBase *a = nullptr;
    ZProgramFileItemBase *b = nullptr;
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p", 1);
        ASSERT_TRUE(program->createProgCoreObj());
        program->open(output, true);
        ZMediaItemBase *video = makeMedia(MT_Video, "v", 60000);
        a = place(program->getLayer(0), video);
        b = place(program->getLayer(0), video, rectAt(100, 0, 100, 100));
        ASSERT_TRUE(a && b);
        fileOf(a)->position = 1000;
        fileOf(b)->position = 4000;
        reportFileState(a, 9);
        reportFileState(b, 8);
        program->setProgramPlaying(true);
        log.clear();
    }
};

TEST_F(ProgramSeeks, StepSeekMovesEveryFileByTheStep)
{
    const int ranOut = ZReadyWait::timedOutWaits();
    ZFileFlows::seekStep(program, 1500);
    EXPECT_EQ(ZReadyWait::timedOutWaits(), ranOut) << "file seeks leave the program's seek flag alone: no wait";
    const QStringList seeks = log.calls.filter(QRegularExpression("\\.(Seek|SeekFile:)"));
    ASSERT_EQ(seeks.size(), 2) << seeks.join("; ").toStdString();
    EXPECT_TRUE(seeks.at(0).contains("2500")) << seeks.at(0).toStdString();
    EXPECT_TRUE(seeks.at(1).contains("5500")) << seeks.at(1).toStdString();
    EXPECT_TRUE(program->isProgramPlaying()) << "the play flag is kept";
    EXPECT_EQ(program->opFlag(), 0);

    log.clear();
    ZFileFlows::seekStep(program, -2000);
    const QStringList back = log.calls.filter(QRegularExpression("\\.(Seek|SeekFile:)"));
    ASSERT_EQ(back.size(), 2);
    EXPECT_TRUE(back.at(0).contains("-1000")) << "a step before the start is passed on as it is: " << back.at(0).toStdString();
}

TEST_F(ProgramSeeks, GroupSeekWaitsForTheProgramSeekAndResumesThePlayingFiles)
{
    const QString core = recording::nameOf(program->coreObj());
    // The group seek of this host's side acts on the side's main program
    output->setRenderCanvas(program->renderCanvas());
    // The engine reports the completed seek a moment later
    QTimer::singleShot(50, program, [this]() { reportProgramState(program, 6); });
    const int ranOut = ZReadyWait::timedOutWaits();
    ZFileFlows::groupSeek(program, 30000);
    EXPECT_EQ(ZReadyWait::timedOutWaits(), ranOut) << "the wait ends with the completion report, not its time";

    const QStringList calls = seeksWithoutClock(log.callsOf(core).filter(QRegularExpression("\\.(Seek|Pause|Play)")));
    ASSERT_EQ(calls.size(), 6) << calls.join("; ").toStdString();
    // First the group seek command, then the program's own pause, seek and resume
    for (int i : {0, 3}) {
        EXPECT_EQ(calls.at(i).toStdString(), (core + ".Pause()").toStdString());
        EXPECT_EQ(calls.at(i + 1).toStdString(), (core + ".Seek(30000)").toStdString());
        EXPECT_EQ(calls.at(i + 2).section('(', 0, 0).toStdString(),
                  (core + ".PlayFile:" + recording::nameOf(a->coreObj())).toStdString())
            << "only the file that was playing starts again: " << calls.join("; ").toStdString();
    }
    EXPECT_TRUE(program->isProgramPlaying());
    output->setRenderCanvas(nullptr);
}

TEST_F(ProgramSeeks, GroupSeekOfAPausedProgramWithoutPlayingFilesDoesNotResume)
{
    reportFileState(a, 8);
    program->setProgramPlaying(false);
    const QString core = recording::nameOf(program->coreObj());
    output->setRenderCanvas(program->renderCanvas());
    QTimer::singleShot(20, program, [this]() { reportProgramState(program, 6); });
    ZFileFlows::groupSeek(program, 500);
    const QStringList calls = log.callsOf(core);
    EXPECT_TRUE(calls.filter(QRegularExpression("\\.Play")).isEmpty()) << calls.join("; ").toStdString();
    EXPECT_EQ(calls.filter(QRegularExpression("\\.Seek\\(500")).size(), 2) << calls.join("; ").toStdString();
    EXPECT_FALSE(program->isProgramPlaying());
    output->setRenderCanvas(nullptr);
}
