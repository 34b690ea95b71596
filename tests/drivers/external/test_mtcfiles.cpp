// A program file marked on its settings page to send time code ("MTCOutObj" 1): the routing
// follows it on the output stage and sends its time, from its position plus its offset, to the
// real MIDI port "MTC receiver" on the test's JACK server. The file's engine is the recording one,
// whose position the test moves as a playing file's would.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QTimeEdit>
#include <QTimer>

#include "model/project/timecode/mtcpacket.h"
#include "mtcreceivertest.h"
#include "engine/core/reelboxtypes.h"
#include "showfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediatypes.h"
#include "actions/commands/zsyssetting.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "surfaces/dialogs/panels/zprogramfileargpageform.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "drivers/external/ztimecoderouting.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

using namespace showtest;

namespace mtcfilestest {

using mtctest::cycleTimes;
using mtctest::withoutLoopProbes;

class MtcFiles : public mtctest::MtcReceiverTest<ShowTest>
{
protected:
    void beforeExternalControl() override
    {
        ZConfiger *config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("MTCOutObj"), 1);
        config->setConfigValue(QStringLiteral("MTCOutFPS"), 1);
        config->setConfigValue(QStringLiteral("MTCOutDevs"), QString());
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MtcReceiverTest::SetUp());
        ZConfiger::instance()->setConfigValue(QStringLiteral("MTCOutDevs"), QStringLiteral("MTC receiver"));
        ZTimeCodeRouting::instance()->start();
        ASSERT_NE(ZTimeCodeRouting::instance()->sender(), nullptr);
        receiver->clear();
    }
    void TearDown() override
    {
        m_mover.stop();
        ZConfiger::instance()->setConfigValue(QStringLiteral("MTCOutDevs"), QString());
        ZTimeCodeRouting::instance()->start();
        MtcReceiverTest::TearDown();
    }
    // A program made from a pre-plan, shown on the output stage, with one clip.
    ZProgramFileItemBase *placeOnOutput(bool fromPreplan)
    {
        ZProgramItem *program = makeProgram(QStringLiteral("show"));
        program->createProgCoreObj();
        program->open(output, true);
        if (fromPreplan)
            program->setFromPreplan(makePreplan({}));
        return place(program->getLayer(0), makeMedia(MT_Video, "clip"));
    }
    // The file's page, as selecting it on the canvas shows it (the canvas is not built here).
    static void showPage(ZProgramFileArgPage &page, ZProgramFileItemBase *file)
    {
        page.show();
        zmsg::post<ZMsg::EditFileSelected>(nullptr, file, false);
        QCoreApplication::sendPostedEvents();
    }
    // A setting applied as the settings pages apply theirs: the command writes it and tells of it.
    static void applySetting(const QString &key, const QVariant &value)
    {
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SysSetting({{key, value}})));
        QCoreApplication::sendPostedEvents();
    }
    // The engine's position runs on from there, as a playing file's does.
    void runFrom(recording::File *core, qint64 from)
    {
        m_mover.stop();
        m_moverClock.start();
        m_mover.disconnect();
        QObject::connect(&m_mover, &QTimer::timeout, [this, core, from] { core->position = from + m_moverClock.elapsed(); });
        m_mover.start(10);
        core->position = from;
    }

    QTimer m_mover;
    QElapsedTimer m_moverClock;
};

TEST_F(MtcFiles, AFileMarkedOnItsPageSendsItsTimeWhileItPlays)
{
    ZProgramFileItemBase *file = placeOnOutput(true);
    ASSERT_NE(file, nullptr);
    recording::File *core = fileOf(file);
    ASSERT_NE(core, nullptr);
    ZProgramFileArgPage page;
    showPage(page, file);
    ZProgramFileArgPageForm *f = page.form();
    ASSERT_EQ(page.fileItem(), file);
    EXPECT_FALSE(f->frame_timecode->isHidden()) << "a file of a pre-plan's program shows its time-code row";

    // Marked, its time code starting at 00:10:00
    f->btn_FoldTimeCode->click();
    EXPECT_FALSE(f->frame_timecode_arg0->isHidden());
    f->btn_TimeCodeSend->click();
    f->te_timeCodeOffset->setTime(QTime(0, 10, 0));
    emit f->te_timeCodeOffset->editingFinished();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(file->fileInfo()->bTimeCodeSnd);
    EXPECT_EQ(file->fileInfo()->llTimeCodeOffset, 600000);
    EXPECT_EQ(ZTimeCodeRouting::instance()->followedFile(), file);

    // Opened at 1.6 s: the full frame of 00:10:01, frame 15 of 25 (rate bits 1)
    core->position = 1600;
    reportFileState(file, PS_OPENED);
    ASSERT_TRUE(receiver->waitFor(QByteArray::fromHex("f07f7f0101200a010ff7")))
        << (receiver->messages().isEmpty() ? std::string("nothing") : receiver->messages().first().toHex().toStdString());

    // Played: Start, and quarter frames running on from there
    receiver->clear();
    runFrom(core, 1600);
    reportFileState(file, PS_PLAYING);
    ASSERT_TRUE(receiver->waitFor(mtcStartMessage()));
    ASSERT_TRUE(waitForCycles(6));
    QList<MTCPacket> times = cycleTimes(receiver->messages());
    EXPECT_EQ(times.first().min, 10);
    EXPECT_EQ(times.first().sec, 1);
    for (const MTCPacket &t : times)
        EXPECT_EQ(t.fpsType, 1);
    for (int i = 1; i < times.size(); ++i)
        EXPECT_GE(times.at(i).totalFrames() - times.at(i - 1).totalFrames(), 2);
    // The time the receiver is told keeps to the file's clock: cycles cover what the file played
    const MTCPacket first = times.last();
    const qint64 since = m_moverClock.elapsed();
    ASSERT_TRUE(waitForCycles(times.size() + 10));
    times = cycleTimes(receiver->messages());
    const qint64 toldMs = (times.last().totalFrames() - first.totalFrames()) * 40;
    const qint64 playedMs = m_moverClock.elapsed() - since;
    EXPECT_LE(std::abs(toldMs - playedMs), 300) << toldMs << " ms told over " << playedMs << " ms played";

    // Sought to 30 s: the full frame of 00:10:30, then the time goes on from there
    receiver->clear();
    runFrom(core, 30000);
    reportFileState(file, PS_SEEK_COMPLETE);
    ASSERT_TRUE(receiver->waitFor(QByteArray::fromHex("f07f7f0101200a1e00f7")));
    reportFileState(file, PS_PLAYING);
    ASSERT_TRUE(receiver->waitFor(mtcContinueMessage()));
    receiver->clear();
    ASSERT_TRUE(waitForCycles(2));
    EXPECT_EQ(cycleTimes(receiver->messages()).first().sec, 30);

    // Paused: Stop, and the quarter frames end
    m_mover.stop();
    reportFileState(file, PS_PAUSED);
    ASSERT_TRUE(receiver->waitFor(mtcStopMessage()));
    zvtest::waitUntil([] { return false; }, 100);
    const int afterPause = receiver->messages().size();
    zvtest::waitUntil([] { return false; }, 200);
    EXPECT_EQ(receiver->messages().size(), afterPause);

    // The mark taken off on the page: a last Stop, and nothing more is sent for the file
    receiver->clear();
    f->btn_TimeCodeSend->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(file->fileInfo()->bTimeCodeSnd);
    EXPECT_EQ(ZTimeCodeRouting::instance()->followedFile(), nullptr);
    EXPECT_TRUE(receiver->waitFor(mtcStopMessage()));
    receiver->clear();
    runFrom(core, 31000);
    reportFileState(file, PS_PLAYING);
    EXPECT_FALSE(zvtest::waitUntil([] { return !withoutLoopProbes(receiver->messages()).isEmpty(); }, 300))
        << withoutLoopProbes(receiver->messages()).first().toHex().toStdString();
}

TEST_F(MtcFiles, OnlyAMarkedFileOfAPrePlansProgramWithFilesChosenSends)
{
    // A file of a program made by hand: no time-code row on its page
    ZProgramFileItemBase *loose = placeOnOutput(false);
    ASSERT_NE(loose, nullptr);
    {
        ZProgramFileArgPage page;
        showPage(page, loose);
        EXPECT_TRUE(page.form()->frame_timecode->isHidden());
    }
    // Marked, playing, but pre-plans chosen: nothing is sent for it
    ZProgramFileItemBase *file = placeOnOutput(true);
    ASSERT_NE(file, nullptr);
    applySetting(QStringLiteral("MTCOutObj"), 0);
    {
        ZProgramFileArgPage page;
        showPage(page, file);
        page.form()->btn_TimeCodeSend->click();
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_TRUE(file->fileInfo()->bTimeCodeSnd);
    EXPECT_EQ(ZTimeCodeRouting::instance()->followedFile(), nullptr);
    reportFileState(file, PS_OPENED);
    reportFileState(file, PS_PLAYING);
    EXPECT_FALSE(zvtest::waitUntil([] { return !withoutLoopProbes(receiver->messages()).isEmpty(); }, 300))
        << withoutLoopProbes(receiver->messages()).first().toHex().toStdString();

    // Program files chosen: the marked file, already playing, starts its time at once
    runFrom(fileOf(file), 5000);
    applySetting(QStringLiteral("MTCOutObj"), 1);
    EXPECT_EQ(ZTimeCodeRouting::instance()->followedFile(), file);
    ASSERT_TRUE(receiver->waitFor(mtcStartMessage()));
    ASSERT_TRUE(waitForCycles(2));
    EXPECT_EQ(cycleTimes(receiver->messages()).first().sec, 5);

    // A new rate on the MIDI page: the running time goes on at 30 frames a second, not from Start
    applySetting(QStringLiteral("MTCOutFPS"), 3);
    receiver->clear();
    ASSERT_TRUE(zvtest::waitUntil(
        [] {
            const QList<MTCPacket> times = cycleTimes(receiver->messages());
            return !times.isEmpty() && times.last().fpsType == 3;
        },
        5000));
    const QList<MTCPacket> times = cycleTimes(receiver->messages());
    // Still near 5 s: the time was not set back
    EXPECT_GE(times.last().sec, 5);
    EXPECT_LE(times.last().sec, 8);
    EXPECT_FALSE(receiver->messages().contains(mtcStartMessage()));
}

TEST_F(MtcFiles, ThePrePlanKeepsTheMarkAndItsProgramCalledAgainSends)
{
    QStringList fileGuids;
    ZPrePlanMediaItem *preplan = makePreplan({storedPack("show", {makeMedia(MT_Video, "clip"), makeMedia(MT_Video, "other")}, &fileGuids)});
    ASSERT_EQ(fileGuids.size(), 2);
    // The pre-plan's program on the output, as a call or the project's opening makes it
    const auto call = [&] {
        ZDataPack state;
        state.setName("Program");
        state.setValue("from", preplan->guid());
        state.setValue("stage", output->guid());
        ZProgramManager::PositionMap positions;
        ZProgramManager::PageMap pages;
        QStringList restored;
        return ZProgramManager::instance()->restoreProgram(state, false, positions, pages, restored);
    };
    const auto fileOfGuid = [](ZProgramItem *program, const QString &guid) -> ZProgramFileItemBase * {
        for (ZProgramFileItemBase *file : program ? program->getAllFiles() : QList<ZProgramFileItemBase *>()) {
            if (file->fileInfo()->guid == guid)
                return file;
        }
        return nullptr;
    };
    ZProgramItem *program = call();
    ZProgramFileItemBase *file = fileOfGuid(program, fileGuids.at(1));
    ASSERT_NE(file, nullptr);
    {
        ZProgramFileArgPage page;
        showPage(page, file);
        page.form()->btn_TimeCodeSend->click();
        page.form()->te_timeCodeOffset->setTime(QTime(1, 0, 0));
        emit page.form()->te_timeCodeOffset->editingFinished();
        QCoreApplication::sendPostedEvents();
    }
    // Stored in the pre-plan for that file only
    QMap<QString, QPair<bool, qint64>> stored;
    for (const QSharedPointer<st_ProgramFileInfoStru> &record : preplan->fileInfos())
        stored.insert(record->guid, {record->bTimeCodeSnd, record->llTimeCodeOffset});
    EXPECT_EQ(stored.value(fileGuids.at(1)), qMakePair(true, qint64(3600000)));
    EXPECT_EQ(stored.value(fileGuids.at(0)), qMakePair(false, qint64(0)));

    // A second file of the same pre-plan is refused, and neither it nor the pre-plan is marked
    ZProgramFileItemBase *second = fileOfGuid(program, fileGuids.at(0));
    ASSERT_NE(second, nullptr);
    {
        ZProgramFileArgPage page;
        showPage(page, second);
        QStringList seen;
        zvtest::answerNextDialog(&seen, ZTipDlg::Ok);
        page.form()->btn_TimeCodeSend->click();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(seen.join(QLatin1Char('\n')).contains(QStringLiteral("预案内已有节目发送时间码！"))) << qPrintable(seen.join(QLatin1Char('|')));
        EXPECT_FALSE(page.form()->btn_TimeCodeSend->isChecked());
    }
    EXPECT_FALSE(second->fileInfo()->bTimeCodeSnd);
    for (const QSharedPointer<st_ProgramFileInfoStru> &record : preplan->fileInfos())
        EXPECT_EQ(record->bTimeCodeSnd, record->guid == fileGuids.at(1)) << qPrintable(record->guid);

    // The program closed and made again from the pre-plan: the mark is back and its time is sent
    ZProgramManager::instance()->removeProgram(program);
    QCoreApplication::sendPostedEvents();
    program = call();
    file = fileOfGuid(program, fileGuids.at(1));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->fileInfo()->bTimeCodeSnd);
    EXPECT_EQ(file->fileInfo()->llTimeCodeOffset, 3600000);
    // As the program tells of its call when it opens
    zmsg::post<ZMsg::ProgramCalled>(program, program, false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ZTimeCodeRouting::instance()->followedFile(), file);
    receiver->clear();
    fileOf(file)->position = 0;
    reportFileState(file, PS_OPENED);
    // 01:00:00 at 25 frames a second
    EXPECT_TRUE(receiver->waitFor(QByteArray::fromHex("f07f7f010121000000f7")));
}

} // namespace mtcfilestest
