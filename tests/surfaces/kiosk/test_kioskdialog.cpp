// The kiosk settings dialog and its small widgets on an X server of their own: the dialog in a
// real display frame, its pickers replaced, its messages answered like a person would, and real
// ".zdt" files.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "kiosktestkit.h"
#include "surfaces/kiosk/zdemandsettingdlg.h"
#include "surfaces/kiosk/zdemandwidgets.h"
#include "base/toolkit/dialogs/zframedialogdisplay.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "zvtestenv.h"

using kiosktest::cell;
using kiosktest::whenShown;

namespace {
// Answers the next message box with the button and keeps its text
void answerTip(ZFrameDialog::StandardButton button, QString *text)
{
    whenShown<ZTipDlg>([button, text](ZTipDlg *tip) {
        if (text)
            *text = tip->text();
        if (QAbstractButton *b = tip->button(button))
            b->click();
        else
            tip->reject();
    });
}

// Fills the next file editor and confirms it
void fillEditor(const QString &thumb, const QString &media)
{
    whenShown<ZDemandAddFileFrm>([thumb, media](ZDemandAddFileFrm *editor) {
        editor->edtThumbPath->setText(thumb);
        editor->edtMediaPath->setText(media);
        editor->btnOK->click();
    });
}
} // namespace

class KioskDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        red = kiosktest::writeCover(folder.path(), QStringLiteral("red.png"), Qt::red);
        blue = kiosktest::writeCover(folder.path(), QStringLiteral("blue.png"), Qt::blue);
    }
    void TearDown() override
    {
        ZDemandChoosers::setOpenChooser({});
        ZDemandChoosers::setSaveChooser({});
    }
    // The dialog in its frame, shown (not run); its controls filled
    ZDemandSettingDlg *openDialog()
    {
        dialog = new ZDemandSettingDlg;
        frame.reset(new ZFrameDialogDisplay(QStringLiteral("点播设置"), dialog, ZFrameDialog::StandardButtons(), nullptr, false));
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        EXPECT_TRUE(zvtest::waitUntil([this] { return dialog->tblLayout->rowCount() > 0; }, 5000));
        return dialog;
    }
    QStringList fileColumn() const
    {
        QStringList paths;
        for (int r = 0; r < dialog->tblFiles->rowCount(); ++r)
            paths << dialog->tblFiles->item(r, 2)->text();
        return paths;
    }
    QStringList numbers() const
    {
        QStringList result;
        for (int r = 0; r < dialog->tblFiles->rowCount(); ++r)
            result << dialog->tblFiles->item(r, 0)->text();
        return result;
    }

    kiosktest::StoreReset reset;
    QTemporaryDir folder;
    QString red;
    QString blue;
    ZDemandSettingDlg *dialog = nullptr;
    std::unique_ptr<ZFrameDialog> frame;
};

TEST_F(KioskDialog, SelectingACellShowsItsPlaceAndCreatesItsEntry)
{
    openDialog();
    EXPECT_EQ(dialog->tblLayout->rowCount(), 2);
    EXPECT_EQ(dialog->tblLayout->columnCount(), 3);
    EXPECT_FALSE(dialog->btnAddFile->isEnabled());
    dialog->tblLayout->setCurrentCell(1, 2);
    EXPECT_EQ(dialog->lblPositionInfo->text(), QStringLiteral("当前位置：第2行第3列"));
    EXPECT_TRUE(dialog->record().cells.contains(QStringLiteral("1-2")));
    EXPECT_EQ(dialog->currentKey, QStringLiteral("1-2"));
    EXPECT_TRUE(dialog->btnAddFile->isEnabled());
    auto *frameCell = qobject_cast<ZDemandDataLayoutThumbFrame *>(dialog->tblLayout->cellWidget(1, 2));
    ASSERT_TRUE(frameCell);
    EXPECT_TRUE(frameCell->selected);
}

TEST_F(KioskDialog, AddEditMoveAndDeleteFilesOfACell)
{
    openDialog();
    dialog->tblLayout->setCurrentCell(0, 0);
    for (int i = 1; i <= 3; ++i) {
        fillEditor(i == 1 ? red : blue, QStringLiteral("/clip%1.mp4").arg(i));
        dialog->btnAddFile->click();
    }
    EXPECT_EQ(fileColumn(), (QStringList{"/clip1.mp4", "/clip2.mp4", "/clip3.mp4"}));
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "3"}));
    // The grid cell shows the first file's cover once it has loaded
    auto *gridCell = qobject_cast<ZDemandDataLayoutThumbFrame *>(dialog->tblLayout->cellWidget(0, 0));
    ASSERT_TRUE(gridCell);
    EXPECT_EQ(gridCell->path, red);
    ASSERT_TRUE(zvtest::waitUntil([&] {
        gridCell = qobject_cast<ZDemandDataLayoutThumbFrame *>(dialog->tblLayout->cellWidget(0, 0));
        return gridCell && !gridCell->image.isNull();
    }, 10000));
    EXPECT_EQ(gridCell->image.pixelColor(5, 5), QColor(Qt::red));

    // Deleting the second keeps the numbers; moving afterwards renumbers
    QString question;
    answerTip(ZFrameDialog::Yes, &question);
    qobject_cast<ZDemandDataFileHandleFrame *>(dialog->tblFiles->cellWidget(1, 3))->btnDel->click();
    EXPECT_EQ(question, QStringLiteral("确定删除当前文件?"));
    EXPECT_EQ(numbers(), (QStringList{"1", "3"}));
    // No keeps the file
    answerTip(ZFrameDialog::No, nullptr);
    qobject_cast<ZDemandDataFileHandleFrame *>(dialog->tblFiles->cellWidget(0, 3))->btnDel->click();
    EXPECT_EQ(fileColumn().size(), 2);

    dialog->tblFiles->setCurrentCell(1, 0);
    dialog->btnToUp->click();
    EXPECT_EQ(fileColumn(), (QStringList{"/clip3.mp4", "/clip1.mp4"}));
    EXPECT_EQ(numbers(), (QStringList{"1", "2"}));
    // The first up or the last down changes nothing
    dialog->tblFiles->setCurrentCell(0, 0);
    dialog->btnToUp->click();
    dialog->tblFiles->setCurrentCell(1, 0);
    dialog->btnToDown->click();
    EXPECT_EQ(fileColumn(), (QStringList{"/clip3.mp4", "/clip1.mp4"}));

    // Editing keeps the number
    fillEditor(red, QStringLiteral("/edited.mp4"));
    qobject_cast<ZDemandDataFileHandleFrame *>(dialog->tblFiles->cellWidget(0, 3))->btnEdit->click();
    EXPECT_EQ(fileColumn(), (QStringList{"/edited.mp4", "/clip1.mp4"}));
    EXPECT_EQ(dialog->record().cells.value(QStringLiteral("0-0")).files.at(0).thumbPath, red);
}

TEST_F(KioskDialog, NineFilesHideTheAddButton)
{
    ZDemandData data = ZDemandStore::load();
    QList<QPair<QString, QString>> nine;
    for (int i = 0; i < 9; ++i)
        nine.append({red, QStringLiteral("/%1.mp4").arg(i)});
    data.cells.insert(QStringLiteral("0-0"), cell(0, 0, nine));
    ZDemandStore::save(data);
    openDialog();
    dialog->tblLayout->setCurrentCell(0, 0);
    EXPECT_FALSE(dialog->btnAddFile->isVisible());
    answerTip(ZFrameDialog::Yes, nullptr);
    qobject_cast<ZDemandDataFileHandleFrame *>(dialog->tblFiles->cellWidget(8, 3))->btnDel->click();
    EXPECT_TRUE(dialog->btnAddFile->isVisible());
}

TEST_F(KioskDialog, ShrinkingTheGridKeepsTheFilesOfVanishedCells)
{
    ZDemandData data = ZDemandStore::load();
    data.layoutRow = 3;
    data.cells.insert(QStringLiteral("2-0"), cell(2, 0, {{blue, "/row3.mp4"}}));
    ZDemandStore::save(data);
    openDialog();
    dialog->tblLayout->setCurrentCell(2, 0);
    dialog->frmBtnRow->btnReduce->click();
    EXPECT_EQ(dialog->tblLayout->rowCount(), 2);
    EXPECT_EQ(dialog->tblLayout->currentRow(), -1);
    dialog->frmBtnRow->btnIncrese->click();
    EXPECT_EQ(dialog->tblLayout->rowCount(), 3);
    EXPECT_EQ(dialog->record().cells.value(QStringLiteral("2-0")).files.value(0).mediaPath, QStringLiteral("/row3.mp4"));
}

TEST_F(KioskDialog, EditorNeedsBothPathsAndThePickersRememberTheirPlace)
{
    auto *editor = new ZDemandAddFileFrm;
    ZFrameDialogDisplay display(QStringLiteral("添加文件"), editor, ZFrameDialog::StandardButtons(), nullptr, false);
    QStringList starts;
    QStringList filters;
    ZDemandChoosers::setOpenChooser([&](QWidget *, const QString &, const QString &start, const QString &filter) {
        starts << start;
        filters << filter;
        return filter.startsWith(QStringLiteral("视频")) ? QStringLiteral("/videos/a.mp4") : red;
    });
    int result = -1;
    QTimer::singleShot(0, [&] {
        editor->btnMediaBrowse->click();
        editor->btnOK->click();
        EXPECT_TRUE(editor->lblTips->isVisible());
        EXPECT_EQ(editor->lblTips->text(), QStringLiteral("视频和封面均不允许为空"));
        editor->btnThumbBrowse->click();
        editor->btnOK->click();
    });
    result = display.exec();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(editor->edtMediaPath->text(), QStringLiteral("/videos/a.mp4"));
    EXPECT_TRUE(editor->edtMediaPath->isReadOnly());
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters.at(0).startsWith(QStringLiteral("视频 (*.mp4 *.avi *.mkv ")));
    EXPECT_TRUE(filters.at(0).endsWith(QStringLiteral(" )")));
    EXPECT_EQ(filters.at(1), QStringLiteral("*.png *.jpg *.bmp"));
    // The next editor's video picker starts at the file picked last
    ZDemandAddFileFrm second;
    second.btnMediaBrowse->click();
    EXPECT_EQ(starts.last(), QStringLiteral("/videos/a.mp4"));
}

TEST_F(KioskDialog, ValueControlsFollowTheirRangeAndSuffix)
{
    ZDemandDataHandleButton stay;
    stay.setRange(0, 999);
    stay.setSuffix(QStringLiteral("s"));
    QSignalSpy changed(&stay, &ZDemandDataHandleButton::sigValueChanged);
    stay.edtValue->setText(QStringLiteral("12S"));
    emit stay.edtValue->editingFinished();
    EXPECT_EQ(stay.edtValue->text(), QStringLiteral("12s"));
    EXPECT_EQ(changed.last().at(0).toInt(), 12);
    stay.setValue(1500);
    EXPECT_EQ(stay.edtValue->text(), QStringLiteral("1500s"));
    EXPECT_FALSE(stay.btnIncrese->isEnabled());
    EXPECT_EQ(changed.last().at(0).toInt(), 12);
    stay.edtValue->clear();
    EXPECT_EQ(changed.last().at(0).toInt(), 0);

    ZDemandDataHandleButton rows;
    rows.setRange(1, 9);
    QSignalSpy rowChanges(&rows, &ZDemandDataHandleButton::sigValueChanged);
    rows.setValue(1);
    EXPECT_FALSE(rows.btnReduce->isEnabled());
    EXPECT_TRUE(rows.btnIncrese->isEnabled());
    for (int i = 0; i < 8; ++i)
        rows.btnIncrese->click();
    EXPECT_EQ(rows.edtValue->text(), QStringLiteral("9"));
    EXPECT_FALSE(rows.btnIncrese->isEnabled());
    const int before = rowChanges.count();
    rows.edtValue->clear();
    EXPECT_EQ(rowChanges.count(), before);
    EXPECT_FALSE(rows.btnReduce->isEnabled());

    ZDemandDataHandleButton free;
    QSignalSpy freeChanges(&free, &ZDemandDataHandleButton::sigValueChanged);
    free.edtValue->setText(QStringLiteral("x"));
    free.edtValue->setText(QStringLiteral("y"));
    EXPECT_EQ(freeChanges.count(), 2);
}

TEST_F(KioskDialog, GridCellsPaintTheirState)
{
    struct Case
    {
        QString path;
        QImage image;
        bool selected;
        QColor middle;
        QColor edge;
    } cases[] = {{QString(), QImage(), false, QColor("#2a2a2b"), QColor("#2a2a2b")},
                 {red, QImage(), false, QColor("#b46764"), QColor("#b46764")},
                 {QString(), QImage(), true, QColor("#2a2a2b"), QColor("#86aca6")}};
    for (const Case &c : cases) {
        ZDemandDataLayoutThumbFrame cellFrame(c.path, QSize(54, 54));
        cellFrame.image = c.image;
        cellFrame.selected = c.selected;
        const QImage shot = cellFrame.grab().toImage();
        EXPECT_EQ(shot.pixelColor(27, 27), c.middle) << c.path.toStdString();
        EXPECT_EQ(shot.pixelColor(2, 27), c.edge) << c.path.toStdString();
    }
}

TEST_F(KioskDialog, CoversAreFittedAndHugeOnesRefused)
{
    const QString large = kiosktest::writeCover(folder.path(), QStringLiteral("large.png"), Qt::green, 3840, 2160);
    const QImage fitted = ZDemandSettingDlg::readCover(large);
    EXPECT_EQ(fitted.size(), QSize(1920, 1080));
    QFile broken(folder.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG not really");
    broken.close();
    EXPECT_TRUE(ZDemandSettingDlg::readCover(broken.fileName()).isNull());
}

TEST_F(KioskDialog, PasswordFieldHoldsOnlyTheStoredForm)
{
    ZDemandData data = ZDemandStore::load();
    data.mgrPwd = ZConfiger::passwordHash(QStringLiteral("keep"));
    ZDemandStore::save(data);
    openDialog();
    EXPECT_TRUE(dialog->edtMgrPwd->text().isEmpty());
    EXPECT_EQ(dialog->edtMgrPwd->echoMode(), QLineEdit::Password);
    dialog->btnSave->click();
    EXPECT_TRUE(ZConfiger::matchesPasswordHash(ZDemandStore::load().mgrPwd, QStringLiteral("keep")));
    QTest::keyClicks(dialog->edtMgrPwd, QStringLiteral("new_1"));
    EXPECT_TRUE(ZConfiger::matchesPasswordHash(dialog->record().mgrPwd, QStringLiteral("new_1")));
    dialog->btnSave->click();
    QFile raw(ZConfiger::instance()->settingsFilePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("new_1"));
    // Typed and deleted again: no password
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(dialog->edtMgrPwd, Qt::Key_Backspace);
    EXPECT_TRUE(dialog->record().mgrPwd.isEmpty());
}

TEST_F(KioskDialog, ExitAcceptsOnlyAfterASave)
{
    for (bool save : {false, true}) {
        auto *content = new ZDemandSettingDlg;
        ZFrameDialogDisplay display(QStringLiteral("点播设置"), content, ZFrameDialog::StandardButtons(), nullptr, false);
        QTimer::singleShot(100, [content, save] {
            if (save)
                content->btnSave->click();
            content->btnExit->click();
        });
        const int result = display.exec();
        EXPECT_EQ(result == 1, save) << result;
    }
}

TEST_F(KioskDialog, ExportAndImportThroughRealFiles)
{
    ZDemandData data = ZDemandStore::load();
    data.layoutRow = 1;
    data.layoutCol = 2;
    data.cells.insert(QStringLiteral("0-0"), cell(0, 0, {{red, "/red.mp4"}}));
    data.cells.insert(QStringLiteral("0-1"), cell(0, 1, {{blue, "/blue.mp4"}}));
    ZDemandStore::save(data);
    openDialog();
    const QString file = folder.filePath(QStringLiteral("out.zdt"));
    QString proposed;
    ZDemandChoosers::setSaveChooser([&](QWidget *, const QString &, const QString &start, const QString &filter) {
        proposed = start;
        EXPECT_EQ(filter, QStringLiteral("*.zdt"));
        return file;
    });
    QString text;
    answerTip(ZFrameDialog::Ok, &text);
    dialog->btnExport->click();
    EXPECT_EQ(text, QStringLiteral("数据导出成功!"));
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/点播设置.zdt")));
    ZDemandData written;
    ASSERT_EQ(ZDemandFileIO::importFrom(file, &written), ZDemandFileIO::ImportResult::Ok);
    EXPECT_EQ(written.cells.value(QStringLiteral("0-1")).files.value(0).mediaPath, QStringLiteral("/blue.mp4"));

    // An export that cannot be written
    ZDemandChoosers::setSaveChooser([&](QWidget *, const QString &, const QString &, const QString &) {
        return folder.filePath(QStringLiteral("no/such/out.zdt"));
    });
    answerTip(ZFrameDialog::Ok, &text);
    dialog->btnExport->click();
    EXPECT_EQ(text, QStringLiteral("数据导出失败!"));

    // A corrupt file changes nothing; a good one fills the controls
    QFile corrupt(folder.filePath(QStringLiteral("corrupt.zdt")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("{ not json");
    corrupt.close();
    QString chosen = corrupt.fileName();
    ZDemandChoosers::setOpenChooser([&](QWidget *, const QString &, const QString &, const QString &) { return chosen; });
    const ZDemandData before = dialog->record();
    answerTip(ZFrameDialog::Ok, &text);
    dialog->btnImport->click();
    EXPECT_EQ(text, QStringLiteral("文件数据解析失败!"));
    EXPECT_EQ(dialog->record(), before);

    chosen = folder.filePath(QStringLiteral("absent.zdt"));
    answerTip(ZFrameDialog::Ok, &text);
    dialog->btnImport->click();
    EXPECT_EQ(text, QStringLiteral("文件打开失败!"));

    QFile other(folder.filePath(QStringLiteral("other.zdt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(R"({"layoutRow": 3, "layoutCol": 4, "marginTop": 21, "stayTime": 9})");
    other.close();
    chosen = other.fileName();
    answerTip(ZFrameDialog::Ok, &text);
    dialog->btnImport->click();
    EXPECT_EQ(text, QStringLiteral("数据导入完成!"));
    EXPECT_EQ(dialog->tblLayout->rowCount(), 3);
    EXPECT_EQ(dialog->tblLayout->columnCount(), 4);
    EXPECT_EQ(dialog->frmBtnTop->edtValue->text(), QStringLiteral("21"));
    EXPECT_EQ(dialog->frmBtnStayTime->edtValue->text(), QStringLiteral("9s"));
    // The stores change only with a save
    EXPECT_EQ(ZDemandStore::load().layoutRow, 1);
    dialog->btnSave->click();
    EXPECT_EQ(ZDemandStore::load().layoutRow, 3);
    EXPECT_TRUE(ZDemandStore::load().cells.isEmpty());
}
