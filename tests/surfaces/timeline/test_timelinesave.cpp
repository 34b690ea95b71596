// Saving a time-line program into the pre-plan it was opened from, from its panel's name menu, and
// the layer mirror's removal requests.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>

#include "timelinewindowfixture.h"
#include "base/core/zdatapack.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "actions/user/zpreplanflows.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "surfaces/timeline/widgets/ztimefileitem.h"
#include "surfaces/timeline/widgets/ztimelayeritem.h"
#include "drivers/timeline/ztimelinefile.h"
#include "drivers/timeline/ztimelinelayer.h"
#include "drivers/timeline/ztimelineprogram.h"
#include "surfaces/timeline/widgets/ztimeprogramwidget.h"
#include "zvdialoganswer.h"

using namespace timelinetest;

namespace {

// The name label's context menu of the panel, with the entry chosen.
void chooseInNameMenu(ZTimeProgramWidget *panel, const QString &entry)
{
    auto *name = panel->findChild<QLabel *>(QStringLiteral("name"));
    ASSERT_TRUE(name);
    chooseInNextMenu({entry});
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), name->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(name, &event);
}

QList<int> storedOffsets(ZPrePlanMediaItem *preplan)
{
    QList<int> offsets;
    for (const ZDataPack &file : preplan->storedFilePacks())
        offsets.append(file.value(QStringLiteral("offsettime")).toInt());
    return offsets;
}

} // namespace

using TimeLineSave = TimeLineWindowTest;

TEST_F(TimeLineSave, SaveStoresTheEditedProgramIntoThePrePlanItCameFrom)
{
    ZProgramItem *program = openTimeline(QStringLiteral("保存"), {{10000, 10000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row && row->fileCells().size() == 1);
    ZProgramFileItemBase *file = row->fileCells().first()->file()->file();
    // The program was opened from a clone; the save goes to the library's pre-plan
    ZPrePlanMediaItem *opened = program->fromPreplan();
    ASSERT_TRUE(opened);
    ZPrePlanMediaItem *stored = opened->cloneSource(true) ? opened->cloneSource(true) : opened;
    ASSERT_EQ(storedOffsets(stored), QList<int>{10000});

    const int y = row->height() / 2;
    drag(row, QPoint(xOf(row, 15000), y), QPoint(xOf(row, 15000) + 60, y));
    const int moved = offsetOf(file);
    ASSERT_GT(moved, 10000);
    EXPECT_EQ(storedOffsets(stored), QList<int>{10000}) << "nothing is stored before the save";

    chooseInNameMenu(panel, QStringLiteral("保存"));
    EXPECT_EQ(storedOffsets(stored), QList<int>{moved});
    const QList<ZDataPack> files = stored->storedFilePacks();
    ASSERT_EQ(files.size(), 1);
    EXPECT_NE(files.first().value(QStringLiteral("guid")).toString(), file->guid())
        << "the stored program gets its own identities";

    // Called again, the pre-plan opens the program as it was saved
    program->close();
    ZProgramItem *again = ZPreplanInvoker::instance()->preOpen(stored, output).value(0);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->getAllFiles(-1).size(), 1);
    EXPECT_EQ(offsetOf(again->getAllFiles(-1).first()), moved);
}

TEST_F(TimeLineSave, WithoutAVisiblePrePlanTheSaveSaysItCannot)
{
    ZProgramItem *program = openTimeline(QStringLiteral("无处"), {{0, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    ZPrePlanMediaItem *opened = program->fromPreplan();
    ZPrePlanMediaItem *stored = opened->cloneSource(true) ? opened->cloneSource(true) : opened;
    stored->setVisible(false);
    const QList<int> before = storedOffsets(stored);
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Close);
    panel->program()->saveProgram();
    EXPECT_TRUE(seen.contains(QStringLiteral("保存节目"))) << seen.join('|').toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("当前无关联的节目，无法保存")));
    EXPECT_EQ(storedOffsets(stored), before);

    // The pre-plan refuses what it cannot store
    stored->setVisible(true);
    EXPECT_FALSE(ZPrePlanFlows::saveProgram(stored, nullptr, 0));
    EXPECT_FALSE(ZPrePlanFlows::saveProgram(stored, program, -1));
    EXPECT_FALSE(ZPrePlanFlows::saveProgram(stored, program, 2)) << "one stored program: 0 replaces it, 1 appends";
    EXPECT_FALSE(ZPrePlanFlows::saveProgram(nullptr, program, 0));
    EXPECT_TRUE(ZPrePlanFlows::saveProgram(stored, program, 1));
    EXPECT_EQ(stored->storedFilePacks().size(), 2);
}

TEST_F(TimeLineSave, RemovingNothingFromALayerIsAFailure)
{
    ZProgramItem *program = openTimeline(QStringLiteral("删除"), {{0, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    ZTimeLineLayer *layer = row->layer();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->removeFile(nullptr));
    EXPECT_FALSE(layer->removeControl(nullptr));
    EXPECT_EQ(program->getAllFiles(-1).size(), 1) << "nothing went";

    ZTimeLineFile *file = row->fileCells().first()->file();
    EXPECT_TRUE(layer->removeFile(file));
    EXPECT_TRUE(program->getAllFiles(-1).isEmpty());
    EXPECT_TRUE(row->fileCells().isEmpty());
}
