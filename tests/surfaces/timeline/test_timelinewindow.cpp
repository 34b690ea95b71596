// The time-line window on the show model: panels of timeline programs, rows and cells, pointer
// gestures on the rows, selection and the clipboard, the row menus.
#include <QAbstractButton>
#include <QApplication>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QLabel>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>
#include <QShortcut>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "actions/commands/cmdlayerremove.h"
#include "actions/commands/cmdtoolentry.h"
#include "model/stage/zstageitem.h"
#include "zvqueuedcommands.h"
#include "actions/commands/cmdprogramgroupseek.h"
#include "actions/commands/cmdprogramseek.h"
#include "actions/commands/cmdprogramfilecopy.h"
#include "actions/commands/cmdprogramplaypause.h"
#include "actions/commands/cmdprogramstop.h"
#include "timelinewindowfixture.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zcontrolitem.h"
#include "engine/core/reelboxtypes.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/freelayout/zfreelayoutitem.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include "model/project/preplan/zpreplaninvoker.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zpointrect.h"
#include "model/show/st_programlayerinfostru.h"
#include "base/core/zdatapack.h"
#include "base/common/widgets/zmaskwidget.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogrammanager.h"
#include "surfaces/timeline/widgets/ztimecanvaswidget.h"
#include "surfaces/timeline/effects/ztimeeffect.h"
#include "surfaces/timeline/widgets/ztimecontrolitem.h"
#include "surfaces/timeline/widgets/ztimefileitem.h"
#include "surfaces/timeline/widgets/ztimelayeritem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "drivers/timeline/ztimelinecanvas.h"
#include "drivers/timeline/ztimelinefile.h"
#include "drivers/timeline/ztimelinelayer.h"
#include "drivers/timeline/ztimelinemanager.h"
#include "drivers/timeline/ztimelineprogram.h"
#include "surfaces/timeline/widgets/ztimelinewidget.h"
#include "surfaces/timeline/widgets/ztimepointer.h"
#include "surfaces/timeline/widgets/ztimeprogramwidget.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"
#include "base/core/zmessages.h"

using namespace timelinetest;

namespace {
ZProgramFileItemBase *fileOfCell(ZTimeFileItem *cell)
{
    return cell && cell->file() ? cell->file()->file() : nullptr;
}

} // namespace

using TimeLineWindow = TimeLineWindowTest;

TEST_F(TimeLineWindow, TimelineProgramsOpenedOnTheStageGetAPanelWithTheirRowsAndCells)
{
    ZProgramItem *program = openTimeline(QStringLiteral("节目A"), {{0, 10000}, {20000, 5000}});
    ASSERT_TRUE(program);
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel) << "a timeline program gets a panel";
    ZTimeLineCanvas *canvas = window->manager()->canvasOf(output->name());
    ASSERT_TRUE(canvas);
    EXPECT_EQ(window->manager()->currentCanvas(), canvas);
    EXPECT_TRUE(canvas->widget()->isVisible());
    EXPECT_EQ(canvas->widget()->count(), 1);
    ASSERT_EQ(panel->rows().size(), 1);
    ZTimeLayerItem *row = panel->rows().first();
    ASSERT_EQ(row->fileCells().size(), 2);
    EXPECT_EQ(row->fileCells().at(0)->startTime() + row->fileCells().at(1)->startTime(), 20000);

    // Another kind of pre-plan opens without a panel
    ZProgramItem *plain = openTimeline(QStringLiteral("普通"), {{0, 1000}}, 0);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(panelOf(plain));

    // A file added to the layer shows at once; a closed program takes its panel with it
    ZProgramLayerItem *layer = program->getLayer(0);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Copy(
        layer, filePack(makeMedia(1, QStringLiteral("加"), 60000), showtest::rectAt(0, 0, 10, 10)))));
    EXPECT_EQ(row->fileCells().size(), 3);
    program->close();
    EXPECT_FALSE(canvas->programOf(program));
    EXPECT_EQ(canvas->widget()->count(), 0);
}

// A stage saved into the program library as a program keeps the record's duration of 1 ms; called,
// its time line spans its layers: the engine plays to their end, the zoom is not squeezed into one
// millisecond, the pointer stands where it is put, a click selects a cell and a drag moves it
TEST_F(TimeLineWindow, AProgramCalledWithTheRecordsDurationSpansItsLayers)
{
    ZDataPack saved = programWith({makeMedia(1, QStringLiteral("片"), 60000)},
                                  {{{QStringLiteral("offsettime"), 5000}, {QStringLiteral("playtime"), 20000}}});
    saved.setValue(QStringLiteral("duration"), qint64(1));
    ZPrePlanMediaItem *preplan = addPreplan(QStringLiteral("库节目"), {saved});
    preplan->setDataType(1);
    ZProgramItem *program = ZPreplanInvoker::instance()->preOpen(preplan, output).value(0);
    ASSERT_TRUE(program && program->coreObj());
    EXPECT_EQ(program->duration(), 25000) << "the engine's program lasts as long as its layer";
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    panel->updateScrollRange();
    QApplication::processEvents();
    ZTimeLine *scale = program->timeLine();
    EXPECT_EQ(scale->duration(), 25000);
    scale->setSpacing(10);
    QApplication::processEvents();
    EXPECT_EQ(scale->spacing(), 10.0);
    scale->setPointTime(12000);
    EXPECT_EQ(scale->pointTime(), 12000);

    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    ZTimeFileItem *cell = row->fileCells().value(0);
    ZProgramFileItemBase *file = fileOfCell(cell);
    ASSERT_TRUE(file);
    const QPoint grab(xOf(row, 10000), row->height() / 2);
    press(row, grab);
    release(row, grab);
    EXPECT_EQ(panel->currentCell(), cell) << "a click selects";
    // Its end is the program's: it moves left
    drag(row, grab, grab - QPoint(40, 0));
    EXPECT_EQ(offsetOf(file), 5000 - 36 * 10);

    // A stored duration longer than the layers stays
    ZDataPack stored = programWith({makeMedia(1, QStringLiteral("长片"), 60000)}, {});
    stored.setValue(QStringLiteral("duration"), qint64(90000));
    ZPrePlanMediaItem *longer = addPreplan(QStringLiteral("长"), {stored});
    longer->setDataType(1);
    ZProgramItem *kept = ZPreplanInvoker::instance()->preOpen(longer, output).value(0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->duration(), 90000);
}

// The time line's keys act on what their menu entries name: the selected file's effects and fade,
// a layer inserted into the current program, a play or pause instruction at the pointer
TEST_F(TimeLineWindow, TheTimeLineKeysActOnTheSelectedFileAndTheCurrentProgram)
{
    ZProgramItem *program = openTimeline(QStringLiteral("键"), {{10000, 10000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    ZProgramFileItemBase *file = fileOfCell(row->fileCells().value(0));
    ASSERT_TRUE(file && file->timeEffect());
    const QPoint at(xOf(row, 15000), row->height() / 2);
    press(row, at);
    release(row, at);
    ASSERT_EQ(ZProgramManager::instance()->curSelectFile(), file);
    ASSERT_EQ(ZProgramManager::instance()->currentProgram(), program);
    ZTimeEffect *effects = file->timeEffect();

    struct Case
    {
        const char *key;
        int id;
    };
    for (const Case &c : {Case{"Alt+S", 1}, Case{"Alt+R", 2}, Case{"Alt+N", 3}, Case{"Alt+C", 4}, Case{"Alt+H", 5},
                          Case{"Alt+O", 6}}) {
        window->executeShortcut(QLatin1String(c.key));
        EXPECT_TRUE(effects->hasEffect(c.id)) << c.key;
        window->executeShortcut(QLatin1String(c.key));
        EXPECT_FALSE(effects->hasEffect(c.id)) << c.key << " switches it off again";
    }
    window->executeShortcut(QStringLiteral("Alt+Z"));
    EXPECT_TRUE(effects->hasEffect(ZTimeEffect::OpacityEffect) && effects->hasEffect(ZTimeEffect::VolumeEffect));

    const int layers = program->getLayers().size();
    window->executeShortcut(QStringLiteral("Shift+I"));
    EXPECT_EQ(program->getLayers().size(), layers + 1);

    program->setCurrentLayer(program->getLayer(program->getLayers().size() - 1));
    program->timeLine()->setPointTime(3000);
    window->executeShortcut(QStringLiteral("Shift+P"));
    window->executeShortcut(QStringLiteral("Shift+Ctrl+P"));
    QList<QPair<int, int>> controls;
    for (ZControlItem *control : program->getCurrentLayer()->controls())
        controls.append({control->type(), control->offsetTime()});
    EXPECT_EQ(controls, (QList<QPair<int, int>>{{ControlPlay, 3000}, {ControlPause, 3000}}));
}

// A key shown by an effect entry of a menu in the menu bar is not a second owner of it: the
// window's shortcut still fires, where two owners made the key ambiguous and it did nothing
TEST_F(TimeLineWindow, AnEffectKeyShownInTheMenuBarKeepsOneOwner)
{
    ZProgramItem *program = openTimeline(QStringLiteral("菜单"), {{0, 10000}});
    ZProgramFileItemBase *file = program ? program->getAllFiles(-1).value(0) : nullptr;
    ASSERT_TRUE(file && file->timeEffect());
    QWidget top;
    auto *bar = new QMenuBar(&top);
    QMenu *menu = bar->addMenu(QStringLiteral("时间轴"));
    // Entries of a selected file are enabled, so their keys count
    ZTimeEffect::fillMenu(menu, file);
    auto *owner = new QShortcut(QKeySequence(QStringLiteral("Alt+O")), &top, nullptr, nullptr, Qt::ApplicationShortcut);
    int fired = 0;
    int ambiguous = 0;
    QObject::connect(owner, &QShortcut::activated, [&] { ++fired; });
    QObject::connect(owner, &QShortcut::activatedAmbiguously, [&] { ++ambiguous; });
    top.resize(300, 200);
    top.show();
    QApplication::setActiveWindow(&top);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    QTest::keyClick(&top, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ambiguous, 0);
}

TEST_F(TimeLineWindow, ASecondMainProgramReplacesTheFirstPanel)
{
    ZProgramItem *first = openTimeline(QStringLiteral("一"), {{0, 1000}});
    ASSERT_TRUE(first && panelOf(first));
    ASSERT_TRUE(first->isMain());
    ZProgramItem *second = openTimeline(QStringLiteral("二"), {{0, 1000}});
    ASSERT_TRUE(second && panelOf(second));
    ZTimeLineCanvas *canvas = window->manager()->canvasOf(output->name());
    EXPECT_FALSE(canvas->programOf(first));
    EXPECT_EQ(canvas->mainProgram(), second);
    EXPECT_EQ(canvas->widget()->count(), 1);
}

TEST_F(TimeLineWindow, RowsHitEdgesWithinFivePixelsAndBodiesBetween)
{
    ZProgramItem *program = openTimeline(QStringLiteral("命中"), {{10000, 10000}});
    ZTimeLayerItem *row = rowOf(panelOf(program), 0);
    ASSERT_TRUE(row);
    const int x0 = xOf(row, 10000);
    const int x1 = xOf(row, 20000);
    const int y = row->height() / 2;
    struct Case
    {
        int x;
        int code; // -1 nothing
    };
    for (const Case &c : {Case{x0 - 6, -1}, Case{x0 - 5, 0}, Case{x0 + 5, 0}, Case{x0 + 6, 1}, Case{x1 - 6, 1},
                          Case{x1 - 5, 2}, Case{x1 + 5, 2}, Case{x1 + 6, -1}}) {
        int code = -1;
        ZTimeCellItem *cell = row->cellAt(QPoint(c.x, y), &code);
        EXPECT_EQ(cell ? code : -1, c.code) << "x " << c.x - x0;
    }
}

TEST_F(TimeLineWindow, DraggingACellMovesItsFileWithinTheProgram)
{
    ZProgramItem *program = openTimeline(QStringLiteral("拖动"), {{10000, 10000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    ZTimeFileItem *cell = row->fileCells().value(0);
    ZProgramFileItemBase *file = fileOfCell(cell);
    ASSERT_TRUE(file);
    const int y = row->height() / 2;
    const double spacing = row->timeLine()->spacing();

    // 3 px is still a click: it selects without moving
    const QPoint grab(xOf(row, 15000), y);
    drag(row, grab, grab + QPoint(3, 0));
    EXPECT_EQ(offsetOf(file), 10000);
    EXPECT_EQ(panel->currentCell(), cell);
    EXPECT_EQ(ZProgramManager::instance()->curSelectFile(), file);

    // 40 px right moves by the time of the 36 px after the drag began
    drag(row, grab, grab + QPoint(40, 0));
    EXPECT_EQ(offsetOf(file), 10000 + int(36 * spacing));
    EXPECT_EQ(lengthOf(file), 10000);

    // Far to the left stops at 0, far to the right ends at the program's end
    drag(row, QPoint(xOf(row, offsetOf(file) + 5000), y), QPoint(-400, y));
    EXPECT_EQ(offsetOf(file), 0);
    drag(row, QPoint(xOf(row, 5000), y), QPoint(row->timeWidget->width() + 900, y));
    EXPECT_EQ(offsetOf(file) + lengthOf(file), 60000);
}

// A cell that fills its program stays where it is; while the drag is held at the program's start
// or end the cursor is the forbidden one and a tip at the pointer says why, and a drag with room
// keeps the closed hand and shows no tip
TEST_F(TimeLineWindow, ADragHeldAtTheProgramsBoundsShowsTheForbiddenCursorAndSaysWhy)
{
    struct Case {
        int offset, length, dx;
        int expectedOffset;
        Qt::CursorShape shape;
        QString tip;
    };
    const QString fills = QStringLiteral("片段与节目等长，无法移动：请先拖动边缘缩短片段，或加长节目时长");
    const QList<Case> cases = {
        {0, 60000, 60, 0, Qt::ForbiddenCursor, fills},
        {0, 60000, -60, 0, Qt::ForbiddenCursor, fills},
        {50000, 10000, 60, 50000, Qt::ForbiddenCursor, QStringLiteral("已到节目的起点或终点，片段无法再移动")},
        {10000, 10000, 40, -1, Qt::ClosedHandCursor, QString()},
    };
    int n = 0;
    for (const Case &c : cases) {
        ZProgramItem *program = openTimeline(QStringLiteral("界%1").arg(n++), {{c.offset, c.length}});
        ZTimeProgramWidget *panel = panelOf(program);
        ZTimeLayerItem *row = rowOf(panel, 0);
        ASSERT_TRUE(row);
        ZProgramFileItemBase *file = fileOfCell(row->fileCells().value(0));
        ASSERT_TRUE(file);
        const int y = row->height() / 2;
        const QPoint grab(xOf(row, c.offset + c.length / 2), y);
        move(row, grab, Qt::NoButton);
        press(row, grab);
        move(row, grab + QPoint(c.dx > 0 ? 4 : -4, 0));
        move(row, grab + QPoint(c.dx, 0));
        EXPECT_EQ(row->timeWidget->cursor().shape(), c.shape) << "dx " << c.dx;
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.tip) << "dx " << c.dx;
        release(row, grab + QPoint(c.dx, 0));
        EXPECT_FALSE(QToolTip::isVisible());
        if (c.expectedOffset >= 0)
            EXPECT_EQ(offsetOf(file), c.expectedOffset);
        else
            EXPECT_GT(offsetOf(file), c.offset);
        EXPECT_EQ(row->timeWidget->cursor().shape(), Qt::OpenHandCursor);
        program->close();
    }
}

// The start and length typed on a file's property page reach its cell, which moves or resizes the
// file; a time typed for another file leaves it alone
TEST_F(TimeLineWindow, TimesTypedOnThePropertyPageMoveAndResizeTheCell)
{
    ZProgramItem *program = openTimeline(QStringLiteral("输入"), {{10000, 10000}, {40000, 5000}});
    ZTimeLayerItem *row = rowOf(panelOf(program), 0);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->fileCells().size(), 2);
    ZProgramFileItemBase *file = nullptr, *other = nullptr;
    for (ZTimeFileItem *cell : row->fileCells())
        (offsetOf(fileOfCell(cell)) == 10000 ? file : other) = fileOfCell(cell);
    ASSERT_TRUE(file && other);
    struct Case
    {
        bool own;
        const char *field;
        qint64 ms;
        int offset, length;
    };
    const Case cases[] = {
        {true, "offset", 25000, 25000, 10000},
        {true, "duration", 4000, 25000, 4000},
        {false, "offset", 1000, 25000, 4000},
        {true, "offset", -500, 0, 4000},
    };
    for (const Case &c : cases) {
        zmsg::post<ZMsg::FileTimingChanged>(
            nullptr, std::make_tuple(c.own ? file : other, QString::fromLatin1(c.field), c.ms), false);
        EXPECT_EQ(offsetOf(file), c.offset) << c.field << " " << c.ms;
        EXPECT_EQ(lengthOf(file), c.length) << c.field << " " << c.ms;
    }
    EXPECT_EQ(offsetOf(other), 1000) << "the other file moved by its own message";
}

TEST_F(TimeLineWindow, EdgesResizeWithinTheProgramAndSnapToOtherCells)
{
    ZProgramItem *program = openTimeline(QStringLiteral("边"), {{10000, 10000}, {30000, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    ZProgramFileItemBase *first = nullptr;
    ZProgramFileItemBase *second = nullptr;
    for (ZTimeFileItem *cell : row->fileCells())
        (cell->startTime() == 10000 ? first : second) = fileOfCell(cell);
    ASSERT_TRUE(first && second);
    const int y = row->height() / 2;

    // The right edge dragged to 3 px before the other cell's start snaps onto it
    drag(row, QPoint(xOf(row, 20000) - 3, y), QPoint(xOf(row, 30000) - 3, y));
    EXPECT_EQ(offsetOf(first), 10000);
    EXPECT_EQ(offsetOf(first) + lengthOf(first), 30000);

    // Past the program's end the right edge stops there
    drag(row, QPoint(xOf(row, 35000) - 2, y), QPoint(row->timeWidget->width() + 500, y));
    EXPECT_EQ(offsetOf(second) + lengthOf(second), 60000);

    // The left edge keeps the end and never goes before 0 (reached over empty time, as a hand does)
    move(row, QPoint(xOf(row, 5000), y), Qt::NoButton);
    drag(row, QPoint(xOf(row, 10000) + 2, y), QPoint(-300, y));
    EXPECT_EQ(offsetOf(first), 0);
    EXPECT_EQ(offsetOf(first) + lengthOf(first), 30000);
}

TEST_F(TimeLineWindow, ASelectedCellIsOutlinedBlue)
{
    ZProgramItem *program = openTimeline(QStringLiteral("框"), {{10000, 20000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    const int y = row->height() / 2;
    const QPoint probe(xOf(row, 20000), 1);
    EXPECT_NE(row->timeWidget->grab().toImage().pixelColor(probe), QColor(QStringLiteral("#2687FE")));
    drag(row, QPoint(xOf(row, 20000), y), QPoint(xOf(row, 20000), y));
    QApplication::processEvents();
    EXPECT_EQ(row->timeWidget->grab().toImage().pixelColor(probe), QColor(QStringLiteral("#2687FE")));
}

TEST_F(TimeLineWindow, CopiedCellsPasteAtTheClickWithNewIdentities)
{
    ZProgramItem *program = openTimeline(QStringLiteral("贴"), {{10000, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    ZProgramFileItemBase *original = fileOfCell(row->fileCells().value(0));
    const int y = row->height() / 2;
    drag(row, QPoint(xOf(row, 12000), y), QPoint(xOf(row, 12000), y));
    ASSERT_EQ(panel->currentCell(), row->fileCells().value(0));
    panel->setFocus();
    QTest::keyClick(panel, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip && clip->hasFormat(QStringLiteral("timeline_file")));
    const ZDataPack copied = ZDataPack::fromByteArray(clip->data(QStringLiteral("timeline_file")));
    ASSERT_EQ(copied.children().size(), 1);
    EXPECT_EQ(copied.child(0).value(QStringLiteral("layerIndex")).toInt(), 0);

    // Pasted at 40 s of the row
    panel->paste(row->timeWidget->mapToGlobal(QPoint(xOf(row, 40000), y)));
    ASSERT_EQ(row->fileCells().size(), 2);
    ZProgramFileItemBase *pasted = nullptr;
    for (ZTimeFileItem *cell : row->fileCells())
        if (fileOfCell(cell) != original)
            pasted = fileOfCell(cell);
    ASSERT_TRUE(pasted);
    EXPECT_NE(pasted->guid(), original->guid());
    EXPECT_NEAR(offsetOf(pasted), 40000, row->timeLine()->spacing());
    EXPECT_EQ(lengthOf(pasted), 5000);

    // Pasted left of 0 starts at 0
    panel->paste(row->timeWidget->mapToGlobal(QPoint(-100, y)));
    ASSERT_EQ(row->fileCells().size(), 3);
    int earliest = 60000;
    for (ZTimeFileItem *cell : row->fileCells())
        earliest = qMin(earliest, cell->startTime());
    EXPECT_EQ(earliest, 0);
}

// A foreign clipboard naming far layers adds at most a hundred layers for the whole paste
TEST_F(TimeLineWindow, APasteAddsAtMostAHundredLayersInAll)
{
    ZProgramItem *program = openTimeline(QStringLiteral("远"), {{10000, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    const int y = row->height() / 2;
    drag(row, QPoint(xOf(row, 12000), y), QPoint(xOf(row, 12000), y));
    panel->setFocus();
    QTest::keyClick(panel, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip && clip->hasFormat(QStringLiteral("timeline_file")));
    const ZDataPack copied = ZDataPack::fromByteArray(clip->data(QStringLiteral("timeline_file")));
    ASSERT_EQ(copied.children().size(), 1);
    ZDataPack far = ZDataPack::fromByteArray(copied.toByteArray());
    ZDataPack item = far.child(0);
    item.setValue(QStringLiteral("layerIndex"), 90);
    for (int layer : {180, 270}) {
        ZDataPack more = ZDataPack::fromByteArray(item.toByteArray());
        more.setValue(QStringLiteral("layerIndex"), layer);
        far.appendChild(more);
    }
    auto *data = new QMimeData;
    data->setData(QStringLiteral("timeline_file"), far.toByteArray());
    QApplication::clipboard()->setMimeData(data);
    panel->paste(row->timeWidget->mapToGlobal(QPoint(xOf(row, 40000), y)));
    EXPECT_LE(program->getLayers().size(), 1 + ZTimeLineProgram::MaxPastedLayers);
    EXPECT_GT(program->getLayers().size(), 90) << "the first item's layers were added";
}

TEST_F(TimeLineWindow, TheInstructionMenuAddsAStopWhereTheRowWasRightClicked)
{
    ZProgramItem *program = openTimeline(QStringLiteral("指令"), {{0, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    const int x = xOf(row, 12500);
    const QPoint at(x, 3);
    chooseInNextMenu({QStringLiteral("插入指令"), QStringLiteral("停止")});
    move(row, at, Qt::NoButton);
    press(row, at, Qt::NoModifier, Qt::RightButton);
    release(row, at, Qt::NoModifier, Qt::RightButton);
    ASSERT_TRUE(zvtest::waitUntil([row] { return row->controlCells().size() == 1; }, 5000));
    ZControlItem *control = program->getLayer(0)->controls().value(0);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->type(), int(ControlStop));
    EXPECT_EQ(control->offsetTime(), row->timeLine()->xToTime(x));
    EXPECT_NEAR(control->offsetTime(), 12500, row->timeLine()->spacing());
    EXPECT_EQ(panel->currentCell(), row->controlCells().value(0)) << "a new control becomes the current cell";
}

// A layer that holds items goes only on the operator's yes, and not at all when it went while the
// question was open
TEST_F(TimeLineWindow, ALayerThatHoldsItemsGoesOnlyOnTheOperatorsYes)
{
    const struct
    {
        const char *name;
        ZFrameDialog::StandardButton answer;
        bool goneMeanwhile;
        bool removed;
    } cases[] = {
        {"no keeps it", ZFrameDialog::No, false, false},
        {"yes removes it", ZFrameDialog::Yes, false, true},
        {"yes after it went", ZFrameDialog::Yes, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZProgramItem *program = openTimeline(QString::fromLatin1(c.name), {{0, 5000}});
        ZTimeProgramWidget *panel = panelOf(program);
        ASSERT_TRUE(panel);
        ZProgramLayerItem *full = program->getLayer(0);
        ASSERT_FALSE(full->isEmpty());
        panel->on_addLayer_clicked();
        ASSERT_EQ(program->getLayers().size(), 2);
        int fullRow = -1;
        for (int row = 0; row < 2; ++row)
            if (rowOf(panel, row)->layer()->layer() == full)
                fullRow = row;
        ASSERT_GE(fullRow, 0);
        panel->layerList()->setCurrentRow(fullRow);
        QStringList seen;
        const QPointer<ZProgramLayerItem> watched = full;
        zvtest::answerNextDialog(&seen, c.answer, [&](QDialog *) {
            if (c.goneMeanwhile)
                ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Layer::Remove(full)));
        });
        panel->on_removeLayer_clicked();
        EXPECT_EQ(seen.mid(0, 1), QStringList{QStringLiteral("提示")});
        EXPECT_TRUE(seen.contains(QStringLiteral("图层非空，是否强制删除"))) << seen.join('|').toStdString();
        EXPECT_EQ(watched.isNull(), c.removed);
        EXPECT_EQ(program->getLayers().size(), c.removed ? 1 : 2) << "only that layer goes";
        EXPECT_EQ(panel->rows().size(), c.removed ? 1 : 2);
    }
}

TEST_F(TimeLineWindow, TheLastLayerIsNotRemoved)
{
    ZProgramItem *program = openTimeline(QStringLiteral("层"), {{0, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    panel->layerList()->setCurrentRow(0);
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    panel->on_removeLayer_clicked();
    EXPECT_TRUE(seen.contains(QStringLiteral("节目必须有一个图层, 无法删除！"))) << seen.join('|').toStdString();
    EXPECT_EQ(program->getLayers().size(), 1);

    // With a second, empty layer the current one goes without a question
    panel->on_addLayer_clicked();
    ASSERT_EQ(program->getLayers().size(), 2);
    ASSERT_EQ(panel->rows().size(), 2);
    panel->layerList()->setCurrentRow(0);
    ASSERT_TRUE(rowOf(panel, 0)->layer()->layer()->isEmpty());
    panel->on_removeLayer_clicked();
    EXPECT_EQ(program->getLayers().size(), 1);
    EXPECT_EQ(panel->rows().size(), 1);
}

TEST_F(TimeLineWindow, CtrlWheelMovesThePointerAHundredMillisecondsPerStep)
{
    ZProgramItem *program = openTimeline(QStringLiteral("轮"), {{0, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    ZTimeCanvasWidget *list = window->manager()->canvasOf(output->name())->widget();
    program->timeLine()->setPointTime(5000);
    const QPoint at = list->visualItemRect(list->item(0)).center();
    const auto wheel = [&](int delta) {
        QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &event);
    };
    wheel(120);
    EXPECT_EQ(program->timeLine()->pointTime(), 4900);
    wheel(-240);
    EXPECT_EQ(program->timeLine()->pointTime(), 5100);
}

TEST_F(TimeLineWindow, ThePointerIsAmberWhileFollowingAndTealOtherwise)
{
    ZProgramItem *program = openTimeline(QStringLiteral("针"), {{0, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->pointer()->colour(), QColor(58, 253, 209));
    panel->pointer()->setFollow(true);
    EXPECT_EQ(panel->pointer()->colour(), QColor(255, 212, 60));
    program->timeLine()->setPointTime(10000);
    QApplication::processEvents();
    const QImage shot = panel->pointer()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(panel->pointer()->position(), shot.height() - 2), QColor(255, 212, 60));
}

TEST_F(TimeLineWindow, ACtrlDragLeavesCopiesBehindAndMovesTheSelection)
{
    ZProgramItem *program = openTimeline(QStringLiteral("复制拖"), {{10000, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    ZProgramFileItemBase *original = fileOfCell(row->fileCells().value(0));
    const int y = row->height() / 2;
    const QPoint grab(xOf(row, 12000), y);
    drag(row, grab, grab + QPoint(4 + 100, 0), Qt::ControlModifier);
    ASSERT_EQ(row->fileCells().size(), 2) << "a copy stays behind";
    EXPECT_EQ(offsetOf(original), 10000 + int(100 * row->timeLine()->spacing()));
    bool copyInPlace = false;
    for (ZTimeFileItem *cell : row->fileCells())
        copyInPlace |= fileOfCell(cell) != original && cell->startTime() == 10000;
    EXPECT_TRUE(copyInPlace);
    EXPECT_EQ(panel->currentCell(), row->fileCells().value(0)->file()->file() == original ? row->fileCells().value(0)
                                                                                          : row->fileCells().value(1));
}

TEST_F(TimeLineWindow, ABandOverEmptyTimeSelectsTheCellsItMeets)
{
    ZProgramItem *program = openTimeline(QStringLiteral("框选"), {{10000, 2000}, {20000, 2000}, {40000, 2000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    panel->layerList()->setCurrentRow(0);
    const int y = row->height() / 2;
    // From empty time before the first cell to the middle of the second
    drag(row, QPoint(xOf(row, 5000), y), QPoint(xOf(row, 21000), y));
    QList<int> selected;
    for (ZTimeCellItem *cell : panel->selection())
        selected.append(cell->startTime());
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (QList<int>{10000, 20000}));
    ASSERT_TRUE(panel->currentCell());
    EXPECT_TRUE(panel->isSelected(panel->currentCell()));

    // Delete removes both files
    panel->setFocus();
    QTest::keyClick(panel, Qt::Key_Delete);
    ASSERT_EQ(row->fileCells().size(), 1);
    EXPECT_EQ(row->fileCells().first()->startTime(), 40000);
    EXPECT_EQ(program->getLayer(0)->fileCount(), 1);
}

TEST_F(TimeLineWindow, EqualsAndMinusHalveAndDoubleTheSpacing)
{
    ZProgramItem *program = openTimeline(QStringLiteral("缩放"), {{0, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    ZTimeLine *line = program->timeLine();
    line->setSpacing(20);
    panel->setFocus();
    QTest::keyClick(panel, Qt::Key_Equal);
    EXPECT_DOUBLE_EQ(line->spacing(), 10);
    QTest::keyClick(panel, Qt::Key_Minus);
    QTest::keyClick(panel, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(line->spacing(), 40);
    QTest::keyClick(panel, Qt::Key_Minus, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(line->spacing(), 40) << "Shift leaves the zoom keys alone";
}

namespace {
// A library drag of the media item: its kind's format holding its GUID.
QMimeData *libraryDrag(const QString &format, const QString &guid)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << guid;
    auto *data = new QMimeData;
    data->setData(format, bytes);
    return data;
}

// Enter, move and drop at the point of the row's time part; whether the drop was taken.
bool dropOn(ZTimeLayerItem *row, QMimeData *data, const QPoint &at)
{
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row->timeWidget, &enter);
    QDragMoveEvent moveEvent(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row->timeWidget, &moveEvent);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row->timeWidget, &drop);
    return drop.isAccepted();
}
} // namespace

TEST_F(TimeLineWindow, MediaDroppedOnARowBecomeFilesSizedByTheirKind)
{
    ZProgramItem *program = openTimeline(QStringLiteral("放"), {{0, 2000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    ZMediaItemBase *sound = makeMedia(2, QStringLiteral("声音"), 8000);
    ZMediaItemBase *picture = makeMedia(4, QStringLiteral("无尺寸图片"), 5000);
    picture->info().width = 0;
    picture->info().height = 0;
    struct Case
    {
        ZMediaItemBase *media;
        QString format;
        int time;
        QSize size;
    };
    int files = 1;
    for (const Case &c : {Case{sound, QStringLiteral("zmedia/audio"), 20000, QSize(512, 512)},
                          Case{picture, QStringLiteral("zmedia/picture"), 40000, QSize(960, 540)}}) {
        std::unique_ptr<QMimeData> data(libraryDrag(c.format, c.media->guid()));
        EXPECT_TRUE(dropOn(row, data.get(), QPoint(xOf(row, c.time), 5))) << c.format.toStdString();
        ASSERT_EQ(row->fileCells().size(), ++files) << c.format.toStdString();
        ZProgramFileItemBase *made = nullptr;
        for (ZTimeFileItem *cell : row->fileCells())
            if (fileOfCell(cell)->mediaItem() == c.media)
                made = fileOfCell(cell);
        ASSERT_TRUE(made);
        EXPECT_NEAR(offsetOf(made), c.time, row->timeLine()->spacing());
        const PointRect place = made->fileInfo()->position;
        EXPECT_EQ(pointRectToRect(place).size() - QSize(1, 1), c.size) << c.format.toStdString();
    }
    // A pre-plan, or an item the library does not hold, lands nowhere
    std::unique_ptr<QMimeData> preplan(libraryDrag(QStringLiteral("zmedia/preplan"), sound->guid()));
    dropOn(row, preplan.get(), QPoint(xOf(row, 50000), 5));
    std::unique_ptr<QMimeData> unknown(libraryDrag(QStringLiteral("zmedia/video"), QStringLiteral("{no-such-item}")));
    EXPECT_FALSE(dropOn(row, unknown.get(), QPoint(xOf(row, 50000), 5)));
    EXPECT_EQ(row->fileCells().size(), files);
}

// A tool dropped on a row places an instance of its own, as the canvas drop does; a tool that
// makes none places nothing
TEST_F(TimeLineWindow, AToolDroppedOnARowPlacesAnInstanceOfItsOwn)
{
    ZProgramItem *program = openTimeline(QStringLiteral("工具"), {{0, 2000}});
    ZTimeLayerItem *row = rowOf(panelOf(program), 0);
    ASSERT_TRUE(row);
    ZMediaItemBase *tool = makeMedia(CmdImpl::ToolEntryType, QStringLiteral("时钟"), 0);
    ZMediaItemBase *instance = nullptr;
    bool makes = true;
    CmdImpl::setToolEntryMaker([&](ZMediaItemBase *entry, ZMediaGroup *, const QString &) {
        EXPECT_EQ(entry, tool);
        instance = makes ? makeMedia(1, QStringLiteral("时钟实例"), 6000) : nullptr;
        return instance;
    });
    std::unique_ptr<QMimeData> data(libraryDrag(QStringLiteral("zmedia/entrance"), tool->guid()));
    EXPECT_TRUE(dropOn(row, data.get(), QPoint(xOf(row, 10000), 5)));
    ASSERT_EQ(row->fileCells().size(), 2);
    ASSERT_TRUE(instance);
    int onTool = 0, onInstance = 0;
    for (ZTimeFileItem *cell : row->fileCells()) {
        onTool += fileOfCell(cell)->mediaItem() == tool;
        onInstance += fileOfCell(cell)->mediaItem() == instance;
    }
    EXPECT_EQ(onTool, 0) << "the template itself is never placed";
    EXPECT_EQ(onInstance, 1);

    makes = false;
    dropOn(row, data.get(), QPoint(xOf(row, 30000), 5));
    EXPECT_EQ(row->fileCells().size(), 2);
    CmdImpl::setToolEntryMaker({});
}

TEST_F(TimeLineWindow, ALockedLayerOnlyPaints)
{
    ZProgramItem *program = openTimeline(QStringLiteral("锁"), {{10000, 10000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    ZProgramLayerItem *layer = program->getLayer(0);
    st_ProgramLayerInfoStru info = layer->info();
    info.lock = true;
    layer->applyInfo(info);
    ASSERT_TRUE(row->layer()->isLocked());
    ZProgramFileItemBase *file = fileOfCell(row->fileCells().value(0));
    const int y = row->height() / 2;
    drag(row, QPoint(xOf(row, 15000), y), QPoint(xOf(row, 25000), y));
    EXPECT_EQ(offsetOf(file), 10000);
    EXPECT_FALSE(panel->currentCell());
    EXPECT_EQ(row->timeWidget->grab().toImage().pixelColor(QPoint(xOf(row, 15000), y)),
              QColor(QStringLiteral("#3c3d41")))
        << "its cells still paint";
}

TEST_F(TimeLineWindow, LayerNamesAreNeverEmptyOrTaken)
{
    ZProgramItem *program = openTimeline(QStringLiteral("名"), {{0, 1000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    panel->on_addLayer_clicked();
    ASSERT_EQ(panel->rows().size(), 2);
    ZTimeLayerItem *top = rowOf(panel, 0);
    ZTimeLayerItem *bottom = rowOf(panel, 1);
    const QString taken = bottom->layer()->name();
    struct Case
    {
        QString text;
        bool accepted;
        QString tip;
    };
    for (const Case &c : {Case{QString(), false, QStringLiteral("图层名不能为空！")},
                          Case{taken, false, QStringLiteral("图层名已经存在！")},
                          Case{top->layer()->name(), false, QString()}, Case{QStringLiteral("背景"), true, QString()}}) {
        QStringList seen;
        if (!c.tip.isEmpty())
            zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
        EXPECT_EQ(top->checkName(c.text), c.accepted) << c.text.toStdString();
        if (!c.tip.isEmpty())
            EXPECT_TRUE(seen.contains(c.tip)) << seen.join('|').toStdString();
    }
    top->changeName(QStringLiteral("背景"));
    EXPECT_EQ(program->getLayer(1)->name(), QStringLiteral("背景"));
    EXPECT_EQ(top->nameLabel()->text(), QStringLiteral("背景"));
}

TEST_F(TimeLineWindow, EveryPanelFollowsTheNameColumnWithinItsLimits)
{
    ZProgramItem *program = openTimeline(QStringLiteral("列"), {{0, 1000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    const auto width = [] { return ZConfiger::instance()->getConfigInt(QStringLiteral("TimeLineWidth")); };
    panel->changeTimeLineWidth(40);
    EXPECT_EQ(width(), 300);
    EXPECT_EQ(row->headerWidget->width(), 298);
    EXPECT_EQ(panel->findChild<QWidget *>(QStringLiteral("timeLeft"))->width(), 300);
    EXPECT_EQ(panel->pointer()->offsets()[0], 300);
    EXPECT_EQ(panel->snapOverlay()->offsets()[0], 300);
    EXPECT_EQ(panel->findChild<QWidget *>(QStringLiteral("__dragLine"))->x(), 298);
}

TEST_F(TimeLineWindow, CollapsingKeepsThePanelsHeightForItsReturn)
{
    ZProgramItem *first = openTimeline(QStringLiteral("主"), {{0, 1000}});
    ASSERT_TRUE(first);
    ZTimeProgramWidget *panel = panelOf(first);
    ASSERT_TRUE(panel && panel->listItem());
    QWidget *extend = panel->findChild<QWidget *>(QStringLiteral("extend"));
    ASSERT_TRUE(extend);
    const int height = panel->height();
    panel->on_extend_toggled(true);
    EXPECT_EQ(panel->expandedHeight(), height);
    EXPECT_EQ(panel->listItem()->sizeHint().height(), 37);
    EXPECT_FALSE(panel->findChild<QWidget *>(QStringLiteral("body"))->isVisible());
    panel->on_extend_toggled(false);
    EXPECT_EQ(panel->listItem()->sizeHint().height(), height);
    EXPECT_TRUE(panel->findChild<QWidget *>(QStringLiteral("body"))->isVisible());
}

TEST_F(TimeLineWindow, AnInsertedProgramPopsOutIntoItsOwnPanelAndComesBack)
{
    // The window as the play page holds it: in a panel of the free layout
    ZFreeLayoutWidget layout(3);
    layout.resize(1400, 900);
    ZTimeLineWidget *timeLine = window.get();
    ZFreeLayoutItem *holder = layout.addChild(QStringLiteral("时间轴"), timeLine,
                                              ZFreeLayoutWidget::Placement(QRectF(0, 0, 1, 1), true, false),
                                              ZFreeLayoutWidget::Placement(QRectF(0, 0, 1, 1), true, false));
    layout.initialize();
    layout.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
    ZProgramItem *main = openTimeline(QStringLiteral("主节目"), {{0, 1000}});
    ASSERT_TRUE(main && main->isMain());
    QList<ZMediaItemBase *> items{makeMedia(1, QStringLiteral("插"), 60000)};
    ZPrePlanMediaItem *insert = addPreplan(QStringLiteral("插播节目"), {programWith(items)});
    insert->setDataType(1);
    insert->setInvokeType(1);
    ZProgramItem *inserted = ZPreplanInvoker::instance()->preOpen(insert, output).value(0);
    ASSERT_TRUE(inserted);
    ASSERT_FALSE(inserted->isMain());
    ZTimeProgramWidget *panel = panelOf(inserted);
    ASSERT_TRUE(panel);
    ZTimeCanvasWidget *list = window->manager()->canvasOf(output->name())->widget();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->panelAt(0), panel) << "a new panel goes on top";
    EXPECT_TRUE(panelOf(main)->findChild<QWidget *>(QStringLiteral("close"))->isVisibleTo(panelOf(main)))
        << "the main panel offers to stop the inserted programs";

    const QSize size = panel->size();
    panel->on_out_clicked();
    ZFreeLayoutItem *out = panel->outWindow();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->objectName(), QStringLiteral("__out_timeLine"));
    EXPECT_EQ(out->size(), size + QSize(6, 29));
    EXPECT_TRUE(list->isRowHidden(0));

    panel->on_out_clicked();
    EXPECT_FALSE(panel->outWindow());
    EXPECT_FALSE(list->isRowHidden(0));
    EXPECT_EQ(panel->parentWidget(), list->itemWidget(list->item(0)));
    window.release();
    delete holder;
}

TEST_F(TimeLineWindow, APressInAPanelMakesItsProgramCurrent)
{
    ZProgramItem *main = openTimeline(QStringLiteral("主"), {{0, 1000}});
    ASSERT_TRUE(main);
    ZPrePlanMediaItem *insert = addPreplan(QStringLiteral("插"), {programWith({makeMedia(1, QStringLiteral("插播"), 60000)})});
    insert->setDataType(1);
    insert->setInvokeType(1);
    ZProgramItem *inserted = ZPreplanInvoker::instance()->preOpen(insert, output).value(0);
    ASSERT_TRUE(inserted && panelOf(inserted) && panelOf(main));
    ZTimeLineCanvas *canvas = window->manager()->canvasOf(output->name());
    for (ZProgramItem *program : {inserted, main, inserted}) {
        QWidget *child = panelOf(program)->findChild<QWidget *>(QStringLiteral("header"));
        ASSERT_TRUE(child);
        QTest::mousePress(child, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(child, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(ZProgramManager::instance()->currentProgram(), program) << program->getName().toStdString();
        EXPECT_EQ(canvas->currentProgram(), canvas->programOf(program));
    }
}

TEST_F(TimeLineWindow, ThePlayButtonFollowsThePlayStatesOfItsProgram)
{
    ZProgramItem *program = openTimeline(QStringLiteral("播"), {{0, 1000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    auto *play = panel->findChild<QAbstractButton *>(QStringLiteral("play"));
    ASSERT_TRUE(play);
    // The button shows what it offers: checked (play) while the program stands
    struct Case
    {
        int engineState;
        bool checked;
    };
    for (const Case &c : {Case{PS_PLAYING, false}, Case{PS_PAUSED, true}, Case{PS_PLAYING, false},
                          Case{PS_STOPED, true}}) {
        reportProgramState(program, c.engineState);
        EXPECT_EQ(play->isChecked(), c.checked) << c.engineState;
        EXPECT_EQ(play->toolTip(), c.checked ? QStringLiteral("播放") : QStringLiteral("暂停"));
    }
}

// The panel's play and stop buttons queue the program's commands; the stop runs after the click
TEST_F(TimeLineWindow, ThePanelsStopButtonStopsItsProgramThroughTheQueue)
{
    ZProgramItem *program = openTimeline(QStringLiteral("停"), {{0, 1000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    auto *play = panel->findChild<QAbstractButton *>(QStringLiteral("play"));
    auto *stop = panel->findChild<QAbstractButton *>(QStringLiteral("stop"));
    ASSERT_TRUE(play && stop);
    if (program->isProgramPlaying())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::PlayPause(program->guid(), false, 0)));
    ASSERT_FALSE(program->isProgramPlaying());
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(zvtest::waitUntil([&] {
        QCoreApplication::processEvents();
        return program->isProgramPlaying();
    }, 5000)) << "the play button's command ran";
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_TRUE(program->isProgramPlaying()) << "queued, not run inside the click";
    ASSERT_EQ(ZCMD::pendingCommands().size(), 1);
    EXPECT_EQ(ZCMD::pendingCommands().first()->type(), CmdImpl::Program::Stop::TypeId);
    EXPECT_TRUE(zvtest::waitUntil([&] {
        QCoreApplication::processEvents();
        return !program->isProgramPlaying();
    }, 5000)) << "the stop ran";
}

TEST_F(TimeLineWindow, ACellDraggedOntoTheRowAboveMovesToThatLayer)
{
    ZProgramItem *program = openTimeline(QStringLiteral("换层"), {{10000, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    panel->on_addLayer_clicked();
    ASSERT_EQ(panel->rows().size(), 2);
    QApplication::processEvents();
    ZTimeLayerItem *top = rowOf(panel, 0);
    ZTimeLayerItem *bottom = rowOf(panel, 1);
    ASSERT_EQ(bottom->fileCells().size(), 1);
    ZProgramFileItemBase *file = fileOfCell(bottom->fileCells().first());
    const int y = bottom->height() / 2;
    const int x = xOf(bottom, 12000);
    drag(bottom, QPoint(x, y), QPoint(x, y - top->height() - 2));
    EXPECT_EQ(file->layer(), program->getLayer(1));
    EXPECT_EQ(top->fileCells().size(), 1);
    EXPECT_TRUE(bottom->fileCells().isEmpty());
    EXPECT_EQ(offsetOf(file), 10000) << "a move across rows keeps the time";
}

TEST_F(TimeLineWindow, ClosingAProgramWithASelectedCellOnOneOfSeveralLayers)
{
    ZProgramItem *program = openTimeline(QStringLiteral("关"), {{10000, 5000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ASSERT_TRUE(panel);
    panel->on_addLayer_clicked();
    panel->on_addLayer_clicked();
    ZTimeLayerItem *row = rowOf(panel, 2);
    ASSERT_TRUE(row && row->fileCells().size() == 1);
    const int y = row->height() / 2;
    drag(row, QPoint(xOf(row, 12000), y), QPoint(xOf(row, 12000), y));
    ASSERT_TRUE(panel->currentCell());
    program->close();
    EXPECT_FALSE(window->manager()->canvasOf(output->name())->programOf(program));
}

// The pointer moved by hand on a panel seeks that panel's program: the stage's main program with
// its side, an inserted one on its own
TEST_F(TimeLineWindow, APanelsPointerSeeksItsOwnProgram)
{
    ZProgramItem *first = openTimeline(QStringLiteral("主"), {{0, 5000}});
    ZProgramItem *second = openTimeline(QStringLiteral("插"), {{0, 5000}});
    ASSERT_TRUE(first && second);
    ZProgramItem *main = output->mainProgram();
    ASSERT_TRUE(main == first || main == second);
    ZProgramItem *inserted = main == first ? second : first;
    ASSERT_EQ(inserted->renderStage(), output);
    zvtest::runQueuedCommands();

    ZCMD::pendingCommands().clear();
    inserted->timeLine()->setPointTime(3000);
    ASSERT_EQ(ZCMD::pendingCommands().size(), 1);
    auto *seek = dynamic_cast<CmdImpl::Program::Seek *>(ZCMD::pendingCommands().first().data());
    ASSERT_TRUE(seek) << "an inserted program seeks alone";
    EXPECT_EQ(seek->programs(), QStringList{inserted->guid()});
    EXPECT_EQ(seek->position(), 3000);

    ZCMD::pendingCommands().clear();
    main->timeLine()->setPointTime(2000);
    ASSERT_EQ(ZCMD::pendingCommands().size(), 1);
    EXPECT_TRUE(dynamic_cast<CmdImpl::Program::GroupSeek *>(ZCMD::pendingCommands().first().data()))
        << "the main program seeks with its side";
    zvtest::runQueuedCommands();
}

// A file that ends past its program's end lengthens the program and its time line, whether it is
// dropped there or its start or length is typed there: the program plays to its end, and the cell
// stays within the time line
TEST_F(TimeLineWindow, AFileEndingPastTheProgramsEndLengthensTheProgram)
{
    ZProgramItem *program = openTimeline(QStringLiteral("尾"), {{0, 2000}});
    ZTimeProgramWidget *panel = panelOf(program);
    ZTimeLayerItem *row = rowOf(panel, 0);
    ASSERT_TRUE(row);
    ZProgramFileItemBase *first = fileOfCell(row->fileCells().value(0));
    ASSERT_TRUE(first);
    ASSERT_EQ(program->duration(), 60000);

    ZMediaItemBase *clip = makeMedia(1, QStringLiteral("尾片"), 20000);
    std::unique_ptr<QMimeData> data(libraryDrag(QStringLiteral("zmedia/video"), clip->guid()));
    ASSERT_TRUE(dropOn(row, data.get(), QPoint(xOf(row, 50000), 5)));
    ASSERT_EQ(row->fileCells().size(), 2);
    ZProgramFileItemBase *dropped = nullptr;
    for (ZTimeFileItem *cell : row->fileCells())
        if (fileOfCell(cell)->mediaItem() == clip)
            dropped = fileOfCell(cell);
    ASSERT_TRUE(dropped);
    const int droppedEnd = offsetOf(dropped) + lengthOf(dropped);
    EXPECT_GT(droppedEnd, 60000);

    struct Case
    {
        const char *field;
        qint64 ms;
        int duration;
    };
    const Case cases[] = {
        {nullptr, 0, droppedEnd},
        {"offset", 75000, 77000},
        {"duration", 9000, 84000},
        {"offset", 0, 84000},
    };
    for (const Case &c : cases) {
        if (c.field)
            zmsg::post<ZMsg::FileTimingChanged>(
                nullptr, std::make_tuple(first, QString::fromLatin1(c.field), c.ms), false);
        QApplication::processEvents();
        const std::string what = c.field ? std::string(c.field) + " " + std::to_string(c.ms) : "drop";
        EXPECT_EQ(program->duration(), c.duration) << what << ": never shorter, never shrunk by a move back";
        EXPECT_EQ(row->timeLine()->duration(), c.duration) << what;
        auto *bar = panel->findChild<QScrollBar *>(QStringLiteral("horizontalScrollBar"));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->maximum(), c.duration - row->timeLine()->visibleSpan()) << what;
    }
}
