// The key-frame view of a file on its program panel: effect rows built as effects switch, presses
// and drags on the curve and the key frames, the header row of a many-line effect, snapping with
// its line, the "timeline_points" clipboard and the keys.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QPointer>
#include <QKeyEvent>
#include <QMimeData>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "timelinewindowfixture.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/timeline/effects/zeffectarraypane.h"
#include "surfaces/timeline/effects/zeffectitem.h"
#include "surfaces/timeline/effects/zeffectline.h"
#include "surfaces/timeline/effects/zeffectpane.h"
#include "base/common/widgets/zmaskwidget.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "surfaces/timeline/effects/ztimeeffect.h"
#include "surfaces/timeline/effects/ztimeeffectview.h"
#include "surfaces/timeline/widgets/ztimefileitem.h"
#include "surfaces/timeline/widgets/ztimelayeritem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "drivers/timeline/ztimelinefile.h"
#include "surfaces/timeline/widgets/ztimeprogramwidget.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "zvdialoganswer.h"

using namespace timelinetest;

namespace {

constexpr int Opacity = 6;  // one line
constexpr int Position = 0; // two lines, X and Y

void mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButtons held,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, mods);
    QApplication::sendEvent(target, &event);
}

// Hover, press, moves in steps, release on a row's time part.
void dragOn(QWidget *time, QPoint from, QPoint to)
{
    mouse(time, QEvent::MouseMove, from, Qt::NoButton);
    mouse(time, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 5; ++i)
        mouse(time, QEvent::MouseMove, from + (to - from) * i / 5, Qt::LeftButton);
    mouse(time, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void key(QWidget *target, int code, Qt::KeyboardModifiers mods)
{
    QKeyEvent press(QEvent::KeyPress, code, mods);
    QApplication::sendEvent(target, &press);
}

// Key-frame times (relative to the file's start) between the line's end points.
QList<int> keyTimes(ZEffectLine *line)
{
    QList<int> times;
    auto &points = line->points();
    if (points.size() < 2)
        return times;
    for (auto p = std::next(points.begin()); p != std::prev(points.end()); ++p)
        times.append(p->time);
    return times;
}

QList<double> keyValues(ZEffectLine *line)
{
    QList<double> values;
    auto &points = line->points();
    for (auto p = std::next(points.begin()); p != std::prev(points.end()); ++p)
        values.append(p->value);
    return values;
}

} // namespace

class EffectView : public TimeLineWindowTest
{
protected:
    void SetUp() override
    {
        TimeLineWindowTest::SetUp();
        program = openTimeline(QStringLiteral("关键帧"), {{10000, 20000}});
        ASSERT_TRUE(program);
        panel = panelOf(program);
        ASSERT_TRUE(panel);
        ZTimeLayerItem *row = rowOf(panel, 0);
        ASSERT_TRUE(row && row->fileCells().size() == 1);
        cell = row->fileCells().first();
        file = cell->file()->file();
        ASSERT_TRUE(file && file->timeEffect());
        // The cell made current as a press on it does
        panel->requestCurrentCell(cell);
        view = ZTimeProgramWidget::effectViewOf(cell);
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->isVisible()) << "the current file's view shows";
    }

    ZEffectPane *pane(int id, int row) const
    {
        return qobject_cast<ZEffectPane *>(ZTimeEffectView::rowWidget(view->rowsOf(id).value(row)));
    }
    // Lays the rows out before positions are read from them.
    void settle() const
    {
        QApplication::processEvents();
        view->doItemsLayout();
        QApplication::processEvents();
    }
    int xOfTime(int ms) const { return panel->timeLine()->timeToX(ms); }

    ZProgramItem *program = nullptr;
    ZTimeProgramWidget *panel = nullptr;
    ZTimeFileItem *cell = nullptr;
    ZProgramFileItemBase *file = nullptr;
    ZTimeEffectView *view = nullptr;
};

TEST_F(EffectView, SwitchedEffectsGetTheirRowsAndOpenTheEffectArea)
{
    EXPECT_EQ(view->count(), 0);
    file->timeEffect()->addEffect(Opacity, true);
    ASSERT_EQ(view->rowsOf(Opacity).size(), 1) << "a one-line effect is one pane";
    ASSERT_TRUE(pane(Opacity, 0));
    EXPECT_TRUE(pane(Opacity, 0)->isStandalone());
    EXPECT_DOUBLE_EQ(panel->splitRatio(), 0.5) << "switching on opens the effect area";
    file->timeEffect()->addEffect(Position, true);
    const QList<QListWidgetItem *> rows = view->rowsOf(Position);
    ASSERT_EQ(rows.size(), 3) << "a header row and one row per line";
    EXPECT_TRUE(qobject_cast<ZEffectArrayPane *>(ZTimeEffectView::rowWidget(rows.at(0))));
    EXPECT_FALSE(pane(Position, 1)->isStandalone());
    // Folding the header hides the line rows
    auto *header = qobject_cast<ZEffectArrayPane *>(ZTimeEffectView::rowWidget(rows.at(0)));
    header->form().extend->click();
    EXPECT_TRUE(rows.at(1)->isHidden() && rows.at(2)->isHidden());
    header->form().extend->click();
    EXPECT_FALSE(rows.at(1)->isHidden());
    // The one-line row's value follows the pointer; the header's settings button opens the
    // effect's property dialog
    ZEffectLine *opacityLine = pane(Opacity, 0)->line().data();
    opacityLine->setValueAt(12000, 20, true);
    opacityLine->setValueAt(16000, 60, true);
    panel->timeLine()->setPointTime(14000);
    EXPECT_EQ(pane(Opacity, 0)->form().value->text(), opacityLine->valueText(14000));
    EXPECT_NE(opacityLine->valueText(14000), opacityLine->valueText(12000));
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Cancel);
    header->form().setting->click();
    EXPECT_TRUE(seen.contains(QStringLiteral("属性"))) << seen.join('|').toStdString();
    // Another cell hides this view; switching off removes the rows
    panel->requestCurrentCell(nullptr);
    EXPECT_FALSE(view->isVisible());
    file->timeEffect()->removeEffect(Position, true);
    EXPECT_TRUE(view->rowsOf(Position).isEmpty());
    EXPECT_EQ(view->count(), 1);
}

TEST_F(EffectView, AStoredFilesCurvesStartWhereItsCellStarts)
{
    // The file came from a stored program: its place on the time line is its record's
    ZEffectItem *opacity = file->timeEffect()->addEffect(Opacity, true);
    ASSERT_TRUE(opacity);
    EXPECT_EQ(opacity->timeRange(), qMakePair(10000, 30000));
    opacity->fadeIn(1000);
    EXPECT_NEAR(opacity->valuesAt(10500).value(0), 50, 0.5) << "halfway through the fade a second into the cell";
    EXPECT_NEAR(opacity->valuesAt(9000).value(0), 0, 0.5);
}

TEST_F(EffectView, ACellDrawsItsOpacityCurveAcrossItsOwnSpan)
{
    ZEffectItem *opacity = file->timeEffect()->addEffect(Opacity, true);
    opacity->fadeIn(20000); // 0 at the cell's start, 100 at its end
    ZTimeLayerItem *row = rowOf(panel, 0);
    QApplication::processEvents();
    const QImage shot = row->timeWidget->grab().toImage();
    const auto curveRowAt = [&shot](int x) {
        // The curve is the brightest pixel of the column (drawn in difference over the cell)
        int best = -1, brightest = 0;
        for (int y = 0; y < shot.height(); ++y) {
            const int v = qGray(shot.pixel(x, y));
            if (v > brightest) {
                brightest = v;
                best = y;
            }
        }
        return brightest > 110 ? best : -1;
    };
    const int h = shot.height();
    const int middle = curveRowAt(xOfTime(20000));
    ASSERT_GE(middle, 0) << "the curve shows halfway along the cell";
    EXPECT_NEAR(middle, h / 2, 5) << "at 50 % halfway through the fade";
    const int late = curveRowAt(xOfTime(27500));
    ASSERT_GE(late, 0);
    EXPECT_LT(late, middle) << "higher as the fade goes on";
    EXPECT_EQ(curveRowAt(xOfTime(35000)), -1) << "nothing past the cell";
}

TEST_F(EffectView, APressOnTheCurveInsertsAKeyFrameThatFollowsTheMouse)
{
    file->timeEffect()->addEffect(Opacity, true);
    settle();
    ZEffectPane *row = pane(Opacity, 0);
    ASSERT_TRUE(row);
    ZEffectLine *line = row->line().data();
    ASSERT_TRUE(keyTimes(line).isEmpty());
    const double before = line->valueAt(15000);
    const QPoint onCurve(xOfTime(15000), qRound(line->valueToY(before, row->valueRange())));
    mouse(row->timeWidget, QEvent::MouseMove, onCurve, Qt::NoButton);
    mouse(row->timeWidget, QEvent::MouseButtonPress, onCurve, Qt::LeftButton);
    ASSERT_EQ(keyTimes(line).size(), 1) << "the press inserts at once";
    const int inserted = keyTimes(line).first();
    EXPECT_NEAR(inserted, 5000, 2 * panel->timeLine()->spacing()) << "relative to the file's start";
    // Down and right: later and lower, within the attribute's bounds; the pointer stays put
    const int pointer = panel->timeLine()->pointTime();
    const QPoint to = onCurve + QPoint(40, 1000);
    for (int i = 1; i <= 4; ++i)
        mouse(row->timeWidget, QEvent::MouseMove, onCurve + (to - onCurve) * i / 4, Qt::LeftButton);
    mouse(row->timeWidget, QEvent::MouseButtonRelease, to, Qt::NoButton);
    ASSERT_EQ(keyTimes(line).size(), 1);
    EXPECT_GT(keyTimes(line).first(), inserted + 30 * panel->timeLine()->spacing());
    EXPECT_DOUBLE_EQ(keyValues(line).first(), line->attribute().min) << "held at the hard bound";
    EXPECT_EQ(panel->timeLine()->pointTime(), pointer) << "\"TimeLineFollow\" is off";

    // With the pointer following, a drag takes it to the key frame
    ZConfiger::instance()->setConfigValue(QStringLiteral("TimeLineFollow"), true);
    const QPoint grab(xOfTime(10000 + keyTimes(line).first()), qRound(line->valueToY(keyValues(line).first(), row->valueRange())));
    dragOn(row->timeWidget, grab, grab - QPoint(20, 0));
    EXPECT_EQ(panel->timeLine()->pointTime(), 10000 + keyTimes(line).first());
}

TEST_F(EffectView, KeyFramesOfSeveralRowsMoveInTimeOnlyAndNeverPastAnUnselectedNeighbour)
{
    ZEffectItem *position = file->timeEffect()->addEffect(Position, true);
    ASSERT_TRUE(position);
    settle();
    ZEffectLine *x = position->line(0).data(), *y = position->line(1).data();
    x->insertPointAt(12000);
    x->insertPointAt(14000);
    y->insertPointAt(14000);
    x->clearSelection();
    y->clearSelection();
    const QList<double> xValues = keyValues(x), yValues = keyValues(y);
    auto *header = qobject_cast<ZEffectArrayPane *>(ZTimeEffectView::rowWidget(view->rowsOf(Position).at(0)));
    ASSERT_TRUE(header);
    // The header row grabs both lines' key frames at 14 s and drags them far left
    const int yMid = header->timeWidget->height() / 2;
    dragOn(header->timeWidget, QPoint(xOfTime(14000), yMid), QPoint(xOfTime(14000) - 400, yMid));
    EXPECT_EQ(view->selectionCount(), 2);
    EXPECT_EQ(keyTimes(x), (QList<int>{2000, 2000})) << "stopped at the unselected key frame at 12 s";
    EXPECT_EQ(keyTimes(y), (QList<int>{2000}));
    EXPECT_EQ(keyValues(x), xValues) << "several rows move in time only";
    EXPECT_EQ(keyValues(y), yValues);
    EXPECT_EQ(view->snapLineTime(), -100000) << "the snap line goes with the drag";
}

TEST_F(EffectView, DragsSnapWithinFourPixelsToKeyFramesAndTheFileEnds)
{
    ZEffectItem *opacity = file->timeEffect()->addEffect(Opacity, true);
    settle();
    ZEffectLine *line = opacity->line(0).data();
    line->insertPointAt(13000);
    line->clearSelection();
    const double s = panel->timeLine()->spacing();
    EXPECT_EQ(view->snapTime(13000 + int(3 * s)), 13000);
    EXPECT_EQ(view->snapLineTime(), 13000);
    // The orange line shows on the overlay
    QImage shot = view->snapOverlay()->grab().toImage();
    const int lineX = panel->timeLine()->timeToX(13000);
    ASSERT_GT(shot.width(), lineX + 1);
    EXPECT_EQ(QColor(shot.pixel(lineX, shot.height() / 2)).rgb(), QColor(255, 90, 10).rgb());
    EXPECT_EQ(view->snapTime(13000 + int(6 * s)), 13000 + int(6 * s)) << "beyond 4 px";
    EXPECT_EQ(view->snapLineTime(), -100000);
    EXPECT_EQ(view->snapTime(10000 - int(2 * s)), 10000) << "the file's start";
    EXPECT_EQ(view->snapTime(30000 + int(2 * s)), 30000) << "the file's end";
    // A selected key frame is no target
    line->select(std::next(line->points().begin()));
    EXPECT_EQ(view->snapTime(13000 + int(2 * s)), 13000 + int(2 * s));
}

TEST_F(EffectView, CopiedKeyFramesPasteTheEarliestAtThePointer)
{
    ZEffectItem *opacity = file->timeEffect()->addEffect(Opacity, true);
    settle();
    ZEffectPane *row = pane(Opacity, 0);
    ZEffectLine *line = opacity->line(0).data();
    line->insertPointAt(12000);
    line->insertPointAt(13500);
    ASSERT_EQ(keyTimes(line), (QList<int>{2000, 3500}));
    line->clearSelection();
    for (auto p = std::next(line->points().begin()); p != std::prev(line->points().end()); ++p)
        line->select(p);
    view->addToSelection(row);
    key(view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat(QStringLiteral("timeline_points")));
    EXPECT_EQ(data->text(), QStringLiteral("2000"));
    key(view, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(keyTimes(line).isEmpty()) << "Delete removes the selected key frames";
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("timeline_points")));

    // The pointer at the file's start + 10 s; Ctrl+V in the panel reaches the current file's view
    panel->timeLine()->setPointTime(20000);
    key(panel, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(keyTimes(line), (QList<int>{10000, 11500}));
    EXPECT_EQ(view->selectionCount(), 1) << "the pasted key frames are selected";

    // A block whose count runs past its bytes pastes nothing
    QByteArray hostile;
    QDataStream out(&hostile, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    out << qint32(1) << qint32(Opacity) << qint32(0) << qint32(100000000);
    auto *bad = new QMimeData;
    bad->setData(QStringLiteral("timeline_points"), hostile);
    bad->setText(QStringLiteral("0"));
    QApplication::clipboard()->setMimeData(bad);
    view->paste();
    EXPECT_EQ(keyTimes(line), (QList<int>{10000, 11500}));
}

TEST_F(EffectView, AKeyFramesMenuCutsItAndADoubleClickEditsIt)
{
    ZEffectItem *opacity = file->timeEffect()->addEffect(Opacity, true);
    settle();
    ZEffectPane *row = pane(Opacity, 0);
    ZEffectLine *line = opacity->line(0).data();
    line->setValueAt(15000, 40, true);
    line->setValueAt(18000, 60, true);
    line->clearSelection();
    ASSERT_EQ(keyTimes(line), (QList<int>{5000, 8000}));
    const QPoint at(xOfTime(15000), qRound(line->valueToY(40, row->valueRange())));

    // A double click on the key frame opens its dialog, named after the attribute
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Cancel);
    mouse(row->timeWidget, QEvent::MouseMove, at, Qt::NoButton);
    mouse(row->timeWidget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(row->timeWidget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    mouse(row->timeWidget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    mouse(row->timeWidget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 5000)) << "the dialog opened";
    EXPECT_TRUE(seen.contains(line->attribute().name)) << seen.join('|').toStdString();
    EXPECT_EQ(keyTimes(line), (QList<int>{5000, 8000})) << "Cancel keeps the key frame";

    // A right press selects it, its menu's "剪切" puts it on the clipboard and takes it away
    mouse(row->timeWidget, QEvent::MouseMove, at, Qt::NoButton);
    QMouseEvent right(QEvent::MouseButtonPress, at, row->timeWidget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(row->timeWidget, &right);
    mouse(row->timeWidget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    chooseInNextMenu({QStringLiteral("剪切")});
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, row->timeWidget->mapToGlobal(at));
    QApplication::sendEvent(row->timeWidget, &menu);
    EXPECT_EQ(keyTimes(line), (QList<int>{8000}));
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat(QStringLiteral("timeline_points")));
    EXPECT_EQ(data->text(), QStringLiteral("5000"));
}

// The effect switched off while a key frame's dialog is open (a peer's EffectOnOff takes the
// line and its row): an edit in the dialog and Ok then touch nothing of the gone line
TEST_F(EffectView, AnEffectSwitchedOffWhileAKeyFramesDialogIsOpenIsLeftAlone)
{
    ZEffectItem *opacity = file->timeEffect()->addEffect(Opacity, true);
    settle();
    ZEffectPane *row = pane(Opacity, 0);
    ZEffectLine *line = opacity->line(0).data();
    line->setValueAt(15000, 40, true);
    line->clearSelection();
    const QPoint at(xOfTime(15000), qRound(line->valueToY(40, row->valueRange())));
    const QPointer<ZEffectLine> watched(line);
    bool edited = false;
    zvtest::answerNextDialog(nullptr, ZFrameDialog::Ok, [&](QDialog *dialog) {
        auto *value = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("value"));
        ASSERT_TRUE(value);
        file->timeEffect()->removeEffect(Opacity, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        value->setValue(75);
        edited = true;
    });
    mouse(row->timeWidget, QEvent::MouseMove, at, Qt::NoButton);
    mouse(row->timeWidget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(row->timeWidget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    mouse(row->timeWidget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    mouse(row->timeWidget, QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edited; }, 5000)) << "the dialog opened";
    EXPECT_TRUE(watched.isNull()) << "the line went with its effect";
    EXPECT_FALSE(file->timeEffect()->hasEffect(Opacity));
    EXPECT_TRUE(view->rowsOf(Opacity).isEmpty());
}

TEST_F(EffectView, ShiftDeleteSwitchesTheCurrentRowsEffectOffAndCtrlWheelDoesNotScroll)
{
    file->timeEffect()->addEffect(Opacity, true);
    file->timeEffect()->addEffect(Position, true);
    settle();
    ZEffectPane *opacityRow = pane(Opacity, 0);
    view->addToSelection(opacityRow);
    view->setCurrentItem(view->rowsOf(Opacity).first());
    key(view, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_FALSE(file->timeEffect()->hasEffect(Opacity));
    EXPECT_TRUE(view->rowsOf(Opacity).isEmpty());
    EXPECT_EQ(view->selectionCount(), 0) << "a removed pane leaves the selection";
    EXPECT_TRUE(file->timeEffect()->hasEffect(Position));

    view->resize(view->width(), 60);
    settle();
    const int scrolled = view->verticalScrollBar()->value();
    QWheelEvent wheel(QPointF(300, 20), view->mapToGlobal(QPoint(300, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled);
}

TEST_F(EffectView, ABandAcrossAFoldedHeaderSelectsTheHiddenLinesKeyFrames)
{
    ZEffectItem *position = file->timeEffect()->addEffect(Position, true);
    settle();
    position->line(0)->insertPointAt(15000);
    position->line(1)->insertPointAt(16000);
    position->line(0)->clearSelection();
    position->line(1)->clearSelection();
    auto *header = qobject_cast<ZEffectArrayPane *>(ZTimeEffectView::rowWidget(view->rowsOf(Position).at(0)));
    header->form().extend->click();
    settle();
    ASSERT_TRUE(view->rowsOf(Position).at(1)->isHidden());
    // A band over empty time of the header row, from before 15 s to after 16 s
    const int yMid = header->timeWidget->height() / 2;
    dragOn(header->timeWidget, QPoint(xOfTime(14000), yMid - 6), QPoint(xOfTime(17000), yMid + 6));
    EXPECT_EQ(view->selectionCount(), 2);
    EXPECT_EQ(position->line(0)->selection().size(), 1u);
    EXPECT_EQ(position->line(1)->selection().size(), 1u);
}
