// The table editor form and its buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QDialog>

#include "base/toolkit/dialogs/zframedialog.h"
#include "base/common/widgets/zmirrorretreat.h"
#include "surfaces/dialogs/editors/table/ztablebuttons.h"
#include "surfaces/dialogs/editors/table/ztableform.h"
#include "surfaces/dialogs/editors/table/ztablemodel.h"
#include "surfaces/dialogs/editors/table/ztableview.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

namespace tabletest {
namespace {

template <class W>
W *child(QWidget *form, const char *name)
{
    W *found = form->findChild<W *>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

void select(ZTableView *view, int top, int left, int bottom, int right)
{
    ZTableModel *model = view->tableModel();
    view->setCurrentIndex(model->index(top, left));
    view->selectionModel()->select(QItemSelection(model->index(top, left), model->index(bottom, right)),
                                   QItemSelectionModel::ClearAndSelect);
}

TEST(TableForm, AnEmptyFormShowsTheDefaultTableInItsControls)
{
    ZTableForm form(QByteArray{});
    EXPECT_EQ(form.objectName(), QStringLiteral("ZTableForm"));
    EXPECT_EQ(child<QLineEdit>(&form, "rowCount")->text(), QStringLiteral("10"));
    EXPECT_EQ(child<QLineEdit>(&form, "columnCount")->text(), QStringLiteral("8"));
    EXPECT_EQ(child<QLineEdit>(&form, "rowHeight")->text(), QStringLiteral("30"));
    EXPECT_EQ(child<QLineEdit>(&form, "columnWidth")->text(), QStringLiteral("80"));
    EXPECT_EQ(child<ZColorButton>(&form, "bordColor")->color(), QColor(Qt::white));
    EXPECT_EQ(child<ZColorButton>(&form, "backColor")->color(), QColor(Qt::black));
    EXPECT_EQ(child<ZColorButton>(&form, "fontColor")->color(), QColor(Qt::white));
    auto *sizes = child<QComboBox>(&form, "fontSize");
    QStringList items;
    for (int i = 0; i < sizes->count(); ++i)
        items << sizes->itemText(i);
    EXPECT_EQ(items.join(','), QStringLiteral("6,8,9,10,11,12,14,16,18,20,22,24,26,28,32,48,72"));
    EXPECT_EQ(sizes->currentText(), QStringLiteral("12"));
    EXPECT_TRUE(form.tableView()->history()->isOldest()) << "building made no undo step";
    EXPECT_EQ(ZTableForm::renderTable(form.tableData()), form.renderImage());
}

TEST(TableForm, TheBytesComeBackWholeAndRenderLikeTheForm)
{
    ZTableForm first(QByteArray{});
    ZTableView *view = first.tableView();
    view->tableModel()->setData(view->tableModel()->index(0, 1), QStringLiteral("A1"));
    select(view, 1, 0, 1, 1);
    view->mergeCells();
    view->setColumnWidth(2, 120);
    view->setBorderColor(Qt::green);
    const QByteArray bytes = first.tableData();
    ZTableForm second(bytes);
    EXPECT_EQ(second.tableData(), bytes);
    EXPECT_EQ(ZTableForm::renderTable(bytes), second.renderImage());
    EXPECT_EQ(child<ZColorButton>(&second, "bordColor")->color(), QColor(Qt::green));
}

TEST(TableForm, FormattingAppliesToTheSelectionAsOneStep)
{
    ZTableForm form(QByteArray{});
    ZTableView *view = form.tableView();
    ZTableModel *model = view->tableModel();
    select(view, 0, 0, 0, 1);
    model->setData(model->index(0, 0), int(Qt::AlignLeft | Qt::AlignBottom), Qt::TextAlignmentRole);
    child<ZUILIB::ZToolButton>(&form, "alignRight")->click();
    EXPECT_EQ(model->data(model->index(0, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignBottom));
    EXPECT_EQ(model->data(model->index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    view->history()->undo();
    EXPECT_EQ(model->data(model->index(0, 1), Qt::TextAlignmentRole).toInt(), 132);
    EXPECT_TRUE(view->history()->isOldest()) << "one step";
    select(view, 0, 0, 0, 1); // the undo's reset cleared the selection

    child<ZUILIB::ZToolButton>(&form, "bold")->click();
    EXPECT_TRUE(model->data(model->index(0, 1), Qt::FontRole).value<QFont>().bold());
    child<QComboBox>(&form, "fontSize")->setCurrentText(QStringLiteral("20"));
    EXPECT_EQ(model->data(model->index(0, 0), Qt::FontRole).value<QFont>().pointSize(), 20);

    // Clicking a cell shows it and changes nothing
    const QByteArray before = form.tableData();
    const int position = view->history()->position();
    view->setCurrentIndex(model->index(5, 5));
    EXPECT_FALSE(child<ZUILIB::ZToolButton>(&form, "bold")->isChecked());
    EXPECT_EQ(child<QComboBox>(&form, "fontSize")->currentText(), QStringLiteral("12"));
    EXPECT_EQ(form.tableData(), before);
    EXPECT_EQ(view->history()->position(), position);

    // A colour with nothing selected is remembered only
    view->selectionModel()->clearSelection();
    auto *back = child<ZColorButton>(&form, "backColor");
    back->setColor(Qt::blue);
    back->swatch()->click();
    EXPECT_EQ(view->backgroundColor(), QColor(Qt::blue));
    EXPECT_FALSE(model->cells.value({5, 5}).contains(Qt::BackgroundRole));
}

TEST(TableForm, CountsOverTwoThousandCellsAreRefused)
{
    ZTableForm form(QByteArray{});
    auto *rows = child<QLineEdit>(&form, "rowCount");
    rows->setText(QStringLiteral("250"));
    emit rows->editingFinished();
    EXPECT_EQ(form.rowCount(), 250);
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    rows->setText(QStringLiteral("251"));
    emit rows->editingFinished();
    EXPECT_EQ(form.rowCount(), 250);
    EXPECT_EQ(rows->text(), QStringLiteral("251"));
    EXPECT_TRUE(seen.contains(QStringLiteral("单元格数量不能高于2000")));
    // A product past 32 bits
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    rows->setText(QStringLiteral("2147483647"));
    emit rows->editingFinished();
    EXPECT_EQ(form.rowCount(), 250);
}

TEST(TableForm, RowHeightAndColumnWidthTakeAtMost4096)
{
    ZTableForm form(QByteArray{});
    form.show();
    for (const char *name : {"rowHeight", "columnWidth"}) {
        auto *field = child<QLineEdit>(&form, name);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("99999"));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_NE(field->text(), QStringLiteral("99999")) << name;
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("4096"));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->text(), QStringLiteral("4096")) << name;
    }
    EXPECT_EQ(form.tableView()->defaultRowHeight(), 4096);
    EXPECT_EQ(form.tableView()->defaultColumnWidth(), 4096);
    const QImage picture = form.renderImage();
    EXPECT_EQ(picture.size(), QSize(8192, 8192)) << "the picture stays within its bound";
}

TEST(TableForm, SavingAddsTheSuffixAndOpeningTakesTheFile)
{
    QTemporaryDir dir;
    ZTableForm form(QByteArray{});
    form.tableView()->tableModel()->setData(form.tableView()->tableModel()->index(2, 2), QStringLiteral("kept"));
    form.savePath(dir.filePath(QStringLiteral("table")));
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("table.zmdtf"))));
    ZTableForm other(QByteArray{});
    other.openPath(dir.filePath(QStringLiteral("table.zmdtf")));
    EXPECT_EQ(other.tableData(), form.tableData());
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    form.savePath(dir.filePath(QStringLiteral("no/such/folder/t")));
    EXPECT_TRUE(seen.contains(QStringLiteral("文件保存失败")));
}

TEST(TableForm, TheInsertMenuAddsRowsPastTheLimit)
{
    ZTableForm form(QByteArray{});
    auto *columns = child<QLineEdit>(&form, "columnCount");
    columns->setText(QStringLiteral("200"));
    emit columns->editingFinished();
    ASSERT_EQ(form.columnCount(), 200);
    select(form.tableView(), 0, 0, 0, 0);
    auto *menu = form.findChild<QMenu *>(QStringLiteral("insertMenu"));
    ASSERT_TRUE(menu);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts.join('-'), QStringLiteral("前插入行-后插入行-前插入列-后插入列"));
    menu->actions().at(1)->trigger();
    EXPECT_EQ(form.rowCount(), 11) << "2200 cells: insertions check no limit";
    EXPECT_EQ(child<QLineEdit>(&form, "rowCount")->text(), QStringLiteral("11"));
}

// Return ends a cell's edit and goes no further: the dialog around the form (Ok its default
// button) stays open
TEST(TableForm, ReturnInACellEditsTheCellAndLeavesTheDialogOpen)
{
    auto *form = new ZTableForm(QByteArray{});
    form->resize(1000, 600);
    ZFrameDialog frame(QStringLiteral("t"), form, nullptr, ZFrameDialog::Ok | ZFrameDialog::Cancel, ZFrameDialog::Ok,
                       ZFrameDialog::ResizeFlags(), false, QMargins());
    ZTableModel *model = form->tableView()->tableModel();
    bool openAfterReturn = false;
    QString written;
    QTimer::singleShot(0, [&] {
        ZTableView *view = form->tableView();
        view->setCurrentIndex(model->index(0, 0));
        view->edit(model->index(0, 0));
        auto *editor = view->viewport()->findChild<QLineEdit *>();
        if (editor) {
            editor->setText(QStringLiteral("typed"));
            QTest::keyClick(editor, Qt::Key_Return);
            zvtest::waitUntil([&] { return !model->data(model->index(0, 0)).toString().isEmpty(); }, 5000);
        }
        written = model->data(model->index(0, 0)).toString();
        openAfterReturn = form->window()->isVisible();
        if (auto *wrapper = qobject_cast<QDialog *>(form->window()))
            wrapper->done(ZFrameDialog::Cancel);
    });
    EXPECT_EQ(frame.exec(), int(ZFrameDialog::Cancel)) << "Return took the dialog's Ok";
    EXPECT_TRUE(openAfterReturn);
    EXPECT_EQ(written, QStringLiteral("typed"));
}

TEST(TableButtons, CheckAndColourButtonsLookAsSet)
{
    ZCheckButton check;
    EXPECT_TRUE(check.isCheckable());
    check.setChecked(true);
    EXPECT_EQ(check.frameColor(), QColor(0, 160, 233));
    QMouseEvent move(QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&check, &move);
    EXPECT_EQ(check.frameColor(), QColor(52, 58, 71)) << "hover wins over checked";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&check, &leave);
    EXPECT_EQ(check.frameColor(), QColor(0, 160, 233));

    ZColorButton colour;
    EXPECT_EQ(colour.size(), QSize(40, 20));
    EXPECT_EQ(colour.moreButton()->text(), QStringLiteral("..."));
    EXPECT_EQ(colour.moreButton()->width(), 18);
    colour.setColor(QColor(1, 2, 3, 0));
    EXPECT_EQ(colour.color().alpha(), 0);
    EXPECT_TRUE(colour.swatch()->styleSheet().startsWith(QStringLiteral("QPushButton{ background-color: rgb(1,2,3,255);}")));
    QSignalSpy clicked(&colour, &ZColorButton::clicked);
    colour.swatch()->click();
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(colour.color(), QColor(1, 2, 3, 0));
}

} // namespace
} // namespace tabletest
