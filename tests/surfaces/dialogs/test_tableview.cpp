// The table view: undo, counts, picture, rows, columns and spans, clipboard, delegate, headers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QContextMenuEvent>
#include <thread>
#include <QToolTip>

#include "zvdialoganswer.h"
#include "zvtestenv.h"
#include "surfaces/dialogs/editors/table/zheaderview.h"
#include "base/common/widgets/zmenu.h"
#include <QAction>
#include "base/common/widgets/zmirrorretreat.h"
#include "kinds/items/table/ztabledata.h"
#include "surfaces/dialogs/editors/table/ztabledelegate.h"
#include "surfaces/dialogs/editors/table/ztablemodel.h"
#include "surfaces/dialogs/editors/table/ztableview.h"

namespace tabletest {
namespace {

class TableView : public ::testing::Test
{
protected:
    TableView()
    {
        view.resize(900, 500);
        view.enableUndo();
    }

    QString text(int row, int column) const
    {
        return view.tableModel()->data(view.tableModel()->index(row, column)).toString();
    }
    void setText(int row, int column, const QString &value)
    {
        view.tableModel()->setData(view.tableModel()->index(row, column), value);
    }
    void select(int top, int left, int bottom, int right)
    {
        ZTableModel *model = view.tableModel();
        view.selectionModel()->select(QItemSelection(model->index(top, left), model->index(bottom, right)),
                                      QItemSelectionModel::ClearAndSelect);
        view.selectionModel()->setCurrentIndex(model->index(top, left), QItemSelectionModel::NoUpdate);
    }
    QByteArray bytes() const
    {
        return view.currentTable().toBytes();
    }

    ZTableView view;
};

TEST_F(TableView, ANewViewIsTheDefaultTableAndItsPictureIs641By301)
{
    EXPECT_EQ(view.rowCount(), 10);
    EXPECT_EQ(view.columnCount(), 8);
    EXPECT_EQ(view.rowHeight(9), 30);
    EXPECT_EQ(view.columnWidth(7), 80);
    EXPECT_EQ(view.tableImage().size(), QSize(641, 301));
    EXPECT_EQ(view.styleSheet(), QStringLiteral("gridline-color: rgb(255,255,255);"));
    EXPECT_TRUE(view.history()->isOldest());
    view.setBorderColor(QColor(1, 2, 3));
    EXPECT_EQ(view.styleSheet(), QStringLiteral("gridline-color: rgb(1,2,3);")) << "no stray brace";
}

TEST_F(TableView, TheViewsPictureIsThePictureOfItsBytes)
{
    setText(0, 0, QStringLiteral("甲"));
    view.tableModel()->setData(view.tableModel()->index(1, 1), QBrush(Qt::blue), Qt::BackgroundRole);
    view.setRowHeight(2, 55);
    select(3, 3, 4, 4);
    view.mergeCells();
    EXPECT_EQ(view.tableImage(), ZTableData::renderBytes(bytes()));
}

TEST_F(TableView, UndoKeepsTwentyStepsAndRestoresEverythingTogether)
{
    const QByteArray start = bytes();
    for (int i = 1; i <= 21; ++i)
        view.setRowCount(10 + i);
    int undone = 0;
    while (!view.history()->isOldest()) {
        view.history()->undo();
        ++undone;
    }
    EXPECT_EQ(undone, 20);
    EXPECT_EQ(view.rowCount(), 11) << "the oldest step left is the first change's result";

    // Undo restores without the count signals
    QSignalSpy rows(&view, &ZTableView::rowCountChanged_s);
    view.history()->redo();
    EXPECT_EQ(view.rowCount(), 12);
    EXPECT_EQ(rows.count(), 0);
    EXPECT_NE(bytes(), start);
}

TEST_F(TableView, DeleteEmptiesTextsButKeepsFormatsAndIsOneStep)
{
    setText(0, 0, QStringLiteral("a"));
    view.tableModel()->setData(view.tableModel()->index(0, 0), QBrush(Qt::red), Qt::BackgroundRole);
    setText(0, 1, QStringLiteral("b"));
    select(0, 0, 0, 1);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(text(0, 0), QString());
    EXPECT_EQ(text(0, 1), QString());
    EXPECT_EQ(view.tableModel()->data(view.tableModel()->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(0, 0), QStringLiteral("a"));
    EXPECT_EQ(text(0, 1), QStringLiteral("b"));
    QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(0, 0), QString());
}

TEST_F(TableView, InsertingARowMovesCellsSpansAndTheCurrentCell)
{
    setText(2, 1, QStringLiteral("row2"));
    view.setRowHeight(2, 44);
    select(1, 0, 2, 0);
    view.mergeCells(); // rows 1 to 2
    select(2, 1, 2, 1);
    view.insertRow(true);
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_EQ(view.currentIndex().column(), 1);
    EXPECT_EQ(text(3, 1), QStringLiteral("row2"));
    EXPECT_EQ(text(2, 1), QString());
    EXPECT_EQ(view.rowHeight(2), 30);
    EXPECT_EQ(view.rowHeight(3), 44);
    EXPECT_EQ(view.spans(), QList<QRect>({QRect(0, 1, 1, 3)})) << "the span the row went into grows";
    EXPECT_EQ(view.rowSpan(1, 0), 3);
    view.history()->undo();
    EXPECT_EQ(view.rowCount(), 10);
    EXPECT_EQ(view.spans(), QList<QRect>({QRect(0, 1, 1, 2)}));
}

TEST_F(TableView, RemovingTheFirstRowOfASpanKeepsItsText)
{
    select(2, 0, 4, 1);
    setText(2, 0, QStringLiteral("top"));
    view.mergeCells();
    select(2, 0, 2, 0);
    view.removeSelectedRows();
    EXPECT_EQ(view.spans(), QList<QRect>({QRect(0, 2, 2, 2)}));
    EXPECT_EQ(text(2, 0), QStringLiteral("top"));
    // A one-row span goes with its row
    select(5, 0, 5, 2);
    setText(5, 0, QStringLiteral("gone"));
    setText(6, 0, QStringLiteral("below"));
    view.mergeCells();
    select(5, 0, 5, 0);
    view.removeSelectedRows();
    EXPECT_EQ(view.spans().size(), 1);
    EXPECT_EQ(text(5, 0), QStringLiteral("below"));
}

TEST_F(TableView, MergingTakesTheFirstTextAndAgainSplits)
{
    setText(1, 2, QStringLiteral("c2"));
    view.tableModel()->setData(view.tableModel()->index(1, 2), QFont("Sans", 20), Qt::FontRole);
    select(1, 1, 2, 2);
    view.mergeCells();
    EXPECT_EQ(view.spans(), QList<QRect>({QRect(1, 1, 2, 2)}));
    EXPECT_EQ(text(1, 1), QStringLiteral("c2"));
    EXPECT_EQ(view.tableModel()->data(view.tableModel()->index(1, 1), Qt::FontRole).value<QFont>().pointSize(), 20);
    EXPECT_FALSE(view.tableModel()->cells.contains({1, 2}));
    // A merge over a span resets it first
    select(0, 0, 1, 1);
    view.mergeCells();
    EXPECT_TRUE(view.spans().isEmpty()) << "B2 was the top-left cell: a split";
    select(2, 0, 3, 3);
    setText(2, 0, QStringLiteral("x"));
    view.mergeCells();
    select(3, 2, 4, 4);
    view.mergeCells();
    EXPECT_EQ(view.spans(), QList<QRect>({QRect(2, 3, 3, 2)})) << "the overlapped span gave way";
    EXPECT_EQ(view.columnSpan(3, 2), 3);
}

TEST_F(TableView, CopyOffersTextHtmlImageAndThePayload)
{
    setText(1, 1, QStringLiteral("a"));
    setText(1, 2, QStringLiteral("b"));
    setText(2, 1, QStringLiteral("c"));
    setText(2, 2, QStringLiteral("d"));
    select(1, 1, 2, 2);
    view.copy();
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->text(), QStringLiteral("a\tb\nc\td\n"));
    EXPECT_TRUE(mime->hasHtml());
    EXPECT_TRUE(mime->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), QSize(161, 61));
    ASSERT_TRUE(mime->hasFormat(QStringLiteral("ZORVAN/TABLE-COPY")));

    select(6, 5, 6, 5);
    view.paste();
    EXPECT_EQ(text(6, 5), QStringLiteral("a"));
    EXPECT_EQ(text(7, 6), QStringLiteral("d"));
    EXPECT_EQ(view.selectedIndexes().size(), 4) << "the pasted block is selected";
    EXPECT_EQ(view.columnCount(), 8);
    // Growing the table
    select(9, 7, 9, 7);
    view.paste();
    EXPECT_EQ(view.rowCount(), 11);
    EXPECT_EQ(view.columnCount(), 9);
    view.history()->undo();
    EXPECT_EQ(view.rowCount(), 10);
    EXPECT_EQ(view.columnCount(), 8);
}

TEST_F(TableView, ACopiedRangeIsDrawnAloneEvenPastTheWholePicturesBound)
{
    view.setDefaultColumnWidth(4096);
    ZTableModel *model = view.tableModel();
    model->setData(model->index(2, 6), QBrush(Qt::red), Qt::BackgroundRole);
    const QImage range = view.rangeImage(QItemSelectionRange(model->index(2, 6), model->index(2, 6)));
    ASSERT_EQ(range.size(), QSize(4097, 31));
    EXPECT_EQ(QColor(range.pixel(2048, 15)), QColor(Qt::red)) << "column 6 starts 24576 pixels in";
    EXPECT_EQ(QColor(range.pixel(0, 15)), QColor(Qt::white));
}

TEST_F(TableView, APastedBlockKeepsOnlySpansThatDoNotOverlap)
{
    ZTableBlock block;
    block.rows = {{{{0, QStringLiteral("a")}}, {}}, {{}, {}}};
    // The second span starts inside the first
    block.spans << QRect(0, 0, 2, 1) << QRect(1, 0, 1, 2);
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("ZORVAN/TABLE-COPY"), block.toBytes());
    QApplication::clipboard()->setMimeData(mime);
    select(5, 5, 5, 5);
    view.paste();
    EXPECT_EQ(text(5, 5), QStringLiteral("a"));
    EXPECT_EQ(view.spans(), QList<QRect>({QRect(5, 5, 2, 1)})) << "the grid and the picture keep the same spans";
}

TEST_F(TableView, SpansTravelThroughThePayloadAndHtml)
{
    select(0, 0, 1, 1);
    setText(0, 0, QStringLiteral("m"));
    view.mergeCells();
    select(0, 0, 2, 2);
    view.copy();
    select(4, 4, 4, 4);
    view.paste();
    EXPECT_TRUE(view.spans().contains(QRect(4, 4, 2, 2)));
    EXPECT_EQ(text(4, 4), QStringLiteral("m"));

    const QString html = QApplication::clipboard()->mimeData()->html();
    ZTableView other;
    const QSize size = other.pasteHtml(html, other.tableModel()->index(1, 1));
    EXPECT_EQ(size, QSize(3, 3));
    EXPECT_EQ(other.spans(), QList<QRect>({QRect(1, 1, 2, 2)}));
    EXPECT_EQ(other.tableModel()->data(other.tableModel()->index(1, 1)).toString(), QStringLiteral("m"));
    EXPECT_FALSE(other.pasteHtml(QString(2000001, QLatin1Char('x')), other.tableModel()->index(0, 0)).isValid());
    EXPECT_FALSE(other.pasteHtml(QStringLiteral("<p>no table</p>"), other.tableModel()->index(0, 0)).isValid());
}

TEST_F(TableView, PastesOverTwoThousandCellsAreRefused)
{
    const QString block = QStringLiteral("1\t2\t3\n4\t5\t6\n7\t8\t9\n");
    EXPECT_EQ(view.pasteText(block, view.tableModel()->index(40, 40)), QSize(3, 3));
    EXPECT_EQ(view.rowCount(), 43);
    EXPECT_EQ(view.columnCount(), 43);
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    EXPECT_FALSE(view.pasteText(block, view.tableModel()->index(45, 45)).isValid());
    EXPECT_EQ(view.rowCount(), 43);
    EXPECT_TRUE(seen.contains(QStringLiteral("单元格数量不能大于2000"))) << seen.join('|').toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("提示")));
    EXPECT_FALSE(view.tableModel()->cells.contains({45, 45}));
}

TEST_F(TableView, CutEmptiesTheRangeAndItsSpans)
{
    select(0, 0, 0, 1);
    setText(0, 0, QStringLiteral("t"));
    view.tableModel()->setData(view.tableModel()->index(0, 0), QBrush(Qt::red), Qt::BackgroundRole);
    view.mergeCells();
    select(0, 0, 0, 1);
    view.cut();
    EXPECT_TRUE(view.spans().isEmpty());
    EXPECT_TRUE(view.tableModel()->cells.value({0, 0}).isEmpty());
    view.history()->undo();
    EXPECT_EQ(view.spans().size(), 1);
    EXPECT_EQ(text(0, 0), QStringLiteral("t"));
}

TEST_F(TableView, FilesGetTheirSuffixAndLoadingIsOneStep)
{
    QTemporaryDir dir;
    setText(3, 3, QStringLiteral("saved"));
    ASSERT_TRUE(view.saveFile(dir.filePath(QStringLiteral("plain"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("plain.zmdtf"))));
    ASSERT_TRUE(view.saveFile(dir.filePath(QStringLiteral("UP.ZMDTF"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("UP.ZMDTF.zmdtf"))));
    EXPECT_FALSE(view.saveFile(dir.filePath(QStringLiteral("missing/dir/x"))));

    ZTableView other;
    other.enableUndo();
    ASSERT_TRUE(other.loadFile(dir.filePath(QStringLiteral("plain.zmdtf"))));
    EXPECT_EQ(other.tableModel()->data(other.tableModel()->index(3, 3)).toString(), QStringLiteral("saved"));
    other.history()->undo();
    EXPECT_TRUE(other.tableModel()->cells.isEmpty());
    QFile junk(dir.filePath(QStringLiteral("junk.zmdtf")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("\x00\x00\x00\x05garbage", 11);
    junk.close();
    other.history()->redo();
    EXPECT_FALSE(other.loadFile(junk.fileName()));
    EXPECT_EQ(other.tableModel()->data(other.tableModel()->index(3, 3)).toString(), QStringLiteral("saved"))
        << "a damaged file leaves the table";
}

TEST_F(TableView, TheMenuIsTheItemStringAndOpensOnlyOverCells)
{
    QStringList texts;
    for (QAction *action : view.contextMenu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("separator")
                                        : action->text() + (action->shortcut().isEmpty() ? QString() : "#" + action->shortcut().toString()));
    EXPECT_EQ(texts.join('-'), QStringLiteral("复制#Ctrl+C-粘贴#Ctrl+V-剪切#Ctrl+X-separator-撤销#Ctrl+Z-重做#Ctrl+Y-separator-"
                                              "前插入行-后插入行-前插入列-后插入列-separator-删除行-删除列"));
}

TEST_F(TableView, TheMenuOpensOverCellsOnlyWithItsItemsEnabledByTheTable)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    bool shown = false;
    QMap<QString, bool> enabled;
    QObject::connect(view.contextMenu(), &QMenu::aboutToShow, [&] {
        shown = true;
        for (QAction *action : view.contextMenu()->actions())
            enabled.insert(action->text(), action->isEnabled());
        QMetaObject::invokeMethod(view.contextMenu(), "close", Qt::QueuedConnection);
    });
    view.setRowCount(1);
    view.setColumnCount(2);
    // Beside the last row: no cell, no menu
    QContextMenuEvent off(QContextMenuEvent::Mouse, QPoint(10, view.rowViewportPosition(0) + 60), view.mapToGlobal(QPoint(10, 60)));
    QApplication::sendEvent(view.viewport(), &off);
    EXPECT_FALSE(shown);
    const QPoint cell = view.visualRect(view.tableModel()->index(0, 0)).center();
    QContextMenuEvent on(QContextMenuEvent::Mouse, cell, view.viewport()->mapToGlobal(cell));
    QApplication::sendEvent(view.viewport(), &on);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(enabled.value(QStringLiteral("删除行"))) << "one row";
    EXPECT_TRUE(enabled.value(QStringLiteral("删除列")));
    EXPECT_TRUE(enabled.value(QStringLiteral("撤销"))) << "the count changes are steps";
    EXPECT_FALSE(enabled.value(QStringLiteral("重做")));
}

TEST_F(TableView, ThePictureIsTheSameOnAnotherThread)
{
    setText(0, 0, QStringLiteral("甲"));
    select(1, 1, 2, 3);
    view.mergeCells();
    const QByteArray table = bytes();
    QImage there;
    std::thread worker([&] { there = ZTableData::renderBytes(table); });
    worker.join();
    EXPECT_EQ(there, view.tableImage());
}

TEST_F(TableView, TheEditorLooksLikeItsCellAndWritesAfterTheSignal)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ZTableModel *model = view.tableModel();
    model->setData(model->index(0, 0), QStringLiteral("old"));
    model->setData(model->index(0, 0), QBrush(QColor(10, 20, 30)), Qt::BackgroundRole);
    model->setData(model->index(0, 0), QFont(QStringLiteral("A\"B"), 14), Qt::FontRole);
    view.setCurrentIndex(model->index(0, 0));
    view.edit(model->index(0, 0));
    auto *editor = view.viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->styleSheet(),
              QStringLiteral("color: rgb(255,255,255);background-color: rgb(10, 20, 30);font:14pt \"A\\\"B\";"));
    EXPECT_EQ(int(editor->alignment()), 132);
    QApplication::processEvents();
    EXPECT_FALSE(editor->hasSelectedText());
    auto *delegate = qobject_cast<ZTableDelegate *>(view.itemDelegate());
    QString seenAtSignal;
    QObject::connect(delegate, &ZTableDelegate::beforeEditDone, [&] { seenAtSignal = model->data(model->index(0, 0)).toString(); });
    editor->setText(QStringLiteral("new"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits on the next turn of the event loop
    ASSERT_TRUE(zvtest::waitUntil([&] { return !seenAtSignal.isEmpty(); }, 5000));
    EXPECT_EQ(seenAtSignal, QStringLiteral("old"));
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("new"));
    view.history()->undo();
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("old"));
}

TEST_F(TableView, ASelectedCellKeepsItsColoursUnderTheFilm)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ZTableModel *model = view.tableModel();
    model->setData(model->index(0, 0), QBrush(Qt::red), Qt::BackgroundRole);
    select(0, 0, 0, 0);
    view.clearFocus();
    QApplication::processEvents();
    const QRect cell = view.visualRect(model->index(0, 0));
    const QImage shot = view.viewport()->grab().toImage();
    const QColor seen = shot.pixelColor(cell.center());
    // red under (165,207,241) at alpha 128
    EXPECT_NEAR(seen.red(), (255 * 127 + 165 * 128) / 255, 2);
    EXPECT_NEAR(seen.green(), (207 * 128) / 255, 2);
    EXPECT_NEAR(seen.blue(), (241 * 128) / 255, 2);
}

TEST_F(TableView, AHeaderDragShowsItsSizeAndAltSpreadsIt)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto *header = qobject_cast<ZHeaderView *>(view.horizontalHeader());
    ASSERT_TRUE(header);
    bool alt = true;
    ZHeaderView::setAltProbe([&alt] { return alt; });
    select(0, 1, 0, 3); // columns B to D
    const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
    EXPECT_EQ(header->dragState(), ZHeaderView::Pressed);
    QMouseEvent move(QEvent::MouseMove, QPoint(edge + 20, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move);
    EXPECT_EQ(header->dragState(), ZHeaderView::Resizing);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("100像素"));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + 20, y));
    EXPECT_EQ(header->dragState(), ZHeaderView::Idle);
    EXPECT_EQ(view.columnWidth(1), 100);
    EXPECT_EQ(view.columnWidth(2), 100);
    EXPECT_EQ(view.columnWidth(3), 100);
    EXPECT_EQ(view.columnWidth(4), 80) << "an unselected column keeps its width";
    alt = false;
    const int edge2 = header->sectionViewportPosition(2) + header->sectionSize(2) - 1;
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge2, y));
    QMouseEvent move2(QEvent::MouseMove, QPoint(edge2 - 30, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move2);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge2 - 30, y));
    EXPECT_EQ(view.columnWidth(2), 70);
    EXPECT_EQ(view.columnWidth(3), 100) << "without Alt only the dragged column";
    ZHeaderView::setAltProbe(nullptr);
}

} // namespace
} // namespace tabletest
