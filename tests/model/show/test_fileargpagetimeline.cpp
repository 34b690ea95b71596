// The program file page on a file of a program made from a timeline pre-plan: the start and
// length rows replace the play and end modes, layers and lock, and their edits tell the time line.
#include <QCoreApplication>
#include <QFrame>
#include <QTimeEdit>
#include <tuple>

#include "showfixture.h"
#include "zvchangerecord.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "surfaces/dialogs/panels/zprogramfileargpageform.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "base/toolkit/uilib/ztoolbutton.h"

using namespace showtest;

TEST_F(ShowTest, FileArgPageOnATimelineProgramShowsStartAndLengthAndTellsTheTimeLine)
{
    ZProgramItem *program = makeProgram(QStringLiteral("line"));
    program->createProgCoreObj();
    program->open(ZStageManager::instance()->findStage(ZStageIds::PreeditStage), true);
    ZPrePlanMediaItem *preplan = makePreplan({});
    preplan->setDataType(1);
    program->setFromPreplan(preplan);
    ZProgramFileItemBase *file = place(program->getLayer(0), makeMedia(MT_Video, "clip"));
    ASSERT_NE(file, nullptr);
    zvtest::changeRecord(file)->playtime = 4000;
    ZProgramFileArgPage page;
    page.show();
    zmsg::post<ZMsg::EditFileSelected>(nullptr, file, false);
    QCoreApplication::sendPostedEvents();
    ZProgramFileArgPageForm *f = page.form();
    ASSERT_EQ(page.fileItem(), file);
    EXPECT_TRUE(page.isTimelineMode());
    for (QWidget *hidden : std::initializer_list<QWidget *>{f->frame_playMode, f->frame_endMode, f->frame_layer, f->btn_Lock})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(f->frame_playstart_2->isHidden());
    EXPECT_FALSE(f->frame_playstart_3->isHidden());
    EXPECT_EQ(f->timeEdit_LineLenth->time(), QTime(0, 0, 4));

    Probe told({1501});
    f->timeEdit_LineLenth->setTime(QTime(0, 0, 7, 250));
    emit f->timeEdit_LineLenth->editingFinished();
    f->timeEdit_LineBegin->setTime(QTime(0, 0, 2));
    emit f->timeEdit_LineBegin->editingFinished();
    ASSERT_EQ(told.count(1501), 2);
    using Told = std::tuple<ZProgramFileItemBase *, QString, qint64>;
    EXPECT_TRUE(told.payload<Told>(0) == Told(file, QStringLiteral("duration"), 7250));
    EXPECT_TRUE(told.payload<Told>(1) == Told(file, QStringLiteral("offset"), 2000));
}
