// Dragging folders and programs within a page: the MIME data the page builds, the drop targets
// and the moves.

#include <QDataStream>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>

#include "programlibfixture.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "surfaces/mediapanels/zcontainerlist.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "model/media/zmediagroup.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zprogramlistitemwidget.h"
#include "surfaces/mediapanels/zprogreamlistdispitem.h"
#include "zvqueuedcommands.h"

using namespace programlibtest;

namespace {

class ProgramDrag : public ProgramLibTest
{
protected:
    void SetUp() override
    {
        ProgramLibTest::SetUp();
        panel->show();
        page->resize(600, 400);
    }

    // The drag of the row's folder and the programs recorded as selected in it
    std::unique_ptr<QMimeData> dragOf(ZMediaGroup *folder, const QList<ZPrePlanMediaItem *> &programs)
    {
        page->folderList()->clearSelection();
        rowOf(folder)->listItem()->setSelected(true);
        selectPrograms(programs);
        QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(rowOf(folder)->innerList()->viewport(), &move);
        return std::unique_ptr<QMimeData>(page->buildDragData(nullptr));
    }

    QPoint headPoint(ZMediaGroup *folder, bool upper)
    {
        const QRect rect = page->folderList()->visualItemRect(rowOf(folder)->listItem());
        return page->folderList()->viewport()->mapTo(page, rect.topLeft()) + QPoint(40, upper ? 4 : 30);
    }

    QPoint entryPoint(ZPrePlanMediaItem *program, bool upper)
    {
        ZContainerList *inner = rowOf(program->parentGroup())->innerList();
        const QRect rect = inner->visualItemRect(entryOf(program)->listItem());
        return inner->viewport()->mapTo(page, rect.topLeft()) + QPoint(40, upper ? 4 : 28);
    }

    bool move(const QMimeData *data, const QPoint &at)
    {
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &enter);
        QDragMoveEvent event(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &event);
        return event.isAccepted();
    }

    // The drop, then the moves it queued and what follows them
    void drop(const QMimeData *data, const QPoint &at)
    {
        QDropEvent event(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &event);
        EXPECT_TRUE(zvtest::runQueuedCommands());
        QCoreApplication::sendPostedEvents();
    }

    static QString guidOf(const QMimeData *data, const QString &format)
    {
        QDataStream in(data->data(format));
        QString guid;
        in >> guid;
        return guid;
    }
};

TEST_F(ProgramDrag, FormatsGrowByOneKindWordPerProgram)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZPrePlanMediaItem *a2 = addProgram("甲二", folderA, 1, 2);
    std::unique_ptr<QMimeData> data = dragOf(folderA, {a1, a2});
    ASSERT_TRUE(data);
    const QStringList formats = data->formats();
    ASSERT_EQ(formats.size(), 3);
    EXPECT_EQ(formats.at(0), QString("zprogramlib/normalfolder/"));
    EXPECT_EQ(formats.at(1), QString("zprogramlib/normalfolder/zprogramlib/normalmedia/"));
    EXPECT_EQ(formats.at(2), QString("zprogramlib/normalfolder/zprogramlib/normalmedia/zprogramlib/kvmedia/"));
    EXPECT_EQ(guidOf(data.get(), formats.at(0)), folderA->guid());
    EXPECT_EQ(guidOf(data.get(), formats.at(1)), a1->guid());
    EXPECT_EQ(guidOf(data.get(), formats.at(2)), a2->guid());
    // The record is used up
    std::unique_ptr<QMimeData> again(page->buildDragData(nullptr));
    EXPECT_EQ(again->formats(), QStringList{"zprogramlib/normalfolder/"});
}

TEST_F(ProgramDrag, ProgramsDroppedIntoAFolderKeepTheirOrder)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZPrePlanMediaItem *a2 = addProgram("甲二", folderA);
    addProgram("乙一", folderB);
    std::unique_ptr<QMimeData> data = dragOf(folderA, {a1, a2});
    ASSERT_TRUE(move(data.get(), headPoint(folderB, true)));
    EXPECT_EQ(page->dropPosition(), ZContainerListViewWidget::Into);
    EXPECT_TRUE(page->dropTargetIsHead());
    drop(data.get(), headPoint(folderB, true));
    EXPECT_EQ(childNames(folderB), (QStringList{"乙一", "甲一", "甲二"}));
    ASSERT_NE(entryOf(a2), nullptr);
    EXPECT_EQ(entryOf(a2)->nameLabel()->text(), QString("3.3  甲二"));
    EXPECT_EQ(rowOf(folderA)->entries().size(), 0);
    EXPECT_TRUE(page->dropTargetGuid().isEmpty());
}

TEST_F(ProgramDrag, ADropRunsTheWorkModeWalkOverTheStagePrograms)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZPrePlanMediaItem *onStage = addProgram("乙一", folderB);
    ZPreplanInvoker::instance()->preOpen(onStage, preedit);
    QSignalSpy walked(onStage, &ZPrePlanMediaItem::invokeTypeChanged);
    std::unique_ptr<QMimeData> data = dragOf(folderA, {a1});
    ASSERT_TRUE(move(data.get(), headPoint(folderB, true)));
    EXPECT_EQ(walked.count(), 0) << "moving over the page walks nothing";
    drop(data.get(), headPoint(folderB, true));
    EXPECT_EQ(childNames(folderB), (QStringList{"乙一", "甲一"}));
    EXPECT_EQ(walked.count(), 1) << "the stage's pre-plan was walked once after the drop";
}

TEST_F(ProgramDrag, ProgramsDroppedAfterAProgramKeepTheirOrder)
{
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    ZPrePlanMediaItem *a2 = addProgram("甲二", folderA);
    ZPrePlanMediaItem *b1 = addProgram("乙一", folderB);
    addProgram("乙二", folderB);
    std::unique_ptr<QMimeData> data = dragOf(folderA, {a1, a2});
    ASSERT_TRUE(move(data.get(), entryPoint(b1, false)));
    EXPECT_EQ(page->dropPosition(), ZContainerListViewWidget::After);
    EXPECT_EQ(page->dropTargetGuid(), b1->guid());
    drop(data.get(), entryPoint(b1, false));
    EXPECT_EQ(childNames(folderB), (QStringList{"乙一", "甲一", "甲二", "乙二"}));
    ASSERT_NE(entryOf(a1), nullptr);
    EXPECT_EQ(entryOf(a1)->nameLabel()->text(), QString("3.2  甲一"));
}

TEST_F(ProgramDrag, AFolderMovesBeforeAnotherButNeverBeforeTheKeyPictureFolder)
{
    std::unique_ptr<QMimeData> data = dragOf(folderB, {});
    ASSERT_TRUE(move(data.get(), headPoint(folderA, true)));
    EXPECT_EQ(page->dropPosition(), ZContainerListViewWidget::Before);
    EXPECT_FALSE(page->indicatorLines().at(0)->isHidden());
    drop(data.get(), headPoint(folderA, true));
    EXPECT_EQ(childNames(library), (QStringList{"主KV", "乙", "甲"}));
    ASSERT_NE(rowOf(folderB), nullptr);
    EXPECT_EQ(rowOf(folderB)->nameLabel()->text(), QString("2  乙"));
    EXPECT_EQ(page->rows().at(1), rowOf(folderB));

    // The upper half of the key-picture head refuses a folder
    data = dragOf(folderA, {});
    EXPECT_FALSE(move(data.get(), headPoint(kvFolder, true)));
    // Its lower half (collapsed) shows the line, but the drop moves nothing
    EXPECT_TRUE(move(data.get(), headPoint(kvFolder, false)));
    drop(data.get(), headPoint(kvFolder, false));
    EXPECT_EQ(childNames(library), (QStringList{"主KV", "乙", "甲"}));
}

TEST_F(ProgramDrag, KindsDecideWhatIsAccepted)
{
    ZPrePlanMediaItem *kv1 = addProgram("主一", kvFolder, 1, 1);
    ZPrePlanMediaItem *a1 = addProgram("甲一", folderA);
    // The key-picture folder's head alone finds no target
    std::unique_ptr<QMimeData> kvAlone = dragOf(kvFolder, {});
    EXPECT_FALSE(move(kvAlone.get(), headPoint(folderA, false)));
    // Key-picture programs over a normal folder's programs are refused
    std::unique_ptr<QMimeData> kvPrograms = dragOf(kvFolder, {kv1});
    EXPECT_FALSE(move(kvPrograms.get(), entryPoint(a1, true)));
    EXPECT_TRUE(page->dropTargetGuid().isEmpty());
    // Normal programs dropped on the key-picture head stay in their folder
    std::unique_ptr<QMimeData> normal = dragOf(folderA, {a1});
    move(normal.get(), headPoint(kvFolder, false));
    drop(normal.get(), headPoint(kvFolder, false));
    EXPECT_EQ(a1->parentGroup(), folderA);
    EXPECT_EQ(kv1->parentGroup(), kvFolder);
}

TEST_F(ProgramDrag, HitPositionHalves)
{
    const QRect rect(0, 10, 100, 35);
    struct Case
    {
        int y;
        bool halves;
        int result;
    };
    const QList<Case> cases = {{9, true, -1}, {10, true, 0}, {26, true, 0}, {27, true, -1},
                               {28, true, 1}, {44, true, 1}, {45, true, -1}, {10, false, 3}, {44, false, 4}};
    for (const Case &c : cases)
        EXPECT_EQ(ZContainerListViewWidget::hitPosition(rect, QPoint(5, c.y), c.halves), c.result) << c.y;
}

} // namespace
