// The workbook import: .xlsx files written here part by part and by openpyxl, an .xls made from one
// by LibreOffice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QProcess>
#include <QSpinBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <minizip/zip.h>

#include "base/common/widgets/zmirrorretreat.h"
#include "surfaces/dialogs/editors/table/zselectsheetdlg.h"
#include "surfaces/dialogs/editors/table/ztablemodel.h"
#include "surfaces/dialogs/editors/table/ztableview.h"
#include "zvdialoganswer.h"
#include "surfaces/dialogs/editors/table/zxlsxworkbook.h"

namespace tabletest {
namespace {

// One sheet: its <sheetData> rows and <mergeCells> content.
struct SheetXml
{
    QString name;
    QString data;
    QString merges;
};

bool addEntry(zipFile zip, const char *name, const QByteArray &bytes)
{
    if (zipOpenNewFileInZip(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION) != ZIP_OK)
        return false;
    const bool ok = zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

bool writeXlsx(const QString &path, const QList<SheetXml> &sheets, const QStringList &shared)
{
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    const QString ns = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    const QString rns = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    QString workbook = QStringLiteral("<?xml version=\"1.0\"?><workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets>").arg(ns, rns);
    QString rels = QStringLiteral("<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    QString types = QStringLiteral("<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                   "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                                   "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>");
    bool ok = true;
    for (int i = 0; i < sheets.size(); ++i) {
        workbook += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(sheets.at(i).name).arg(i + 1);
        rels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2/worksheet\" Target=\"worksheets/sheet%1.xml\"/>").arg(i + 1).arg(rns);
        types += QStringLiteral("<Override PartName=\"/xl/worksheets/sheet%1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>").arg(i + 1);
        QString sheet = QStringLiteral("<?xml version=\"1.0\"?><worksheet xmlns=\"%1\"><sheetData>%2</sheetData>").arg(ns, sheets.at(i).data);
        if (!sheets.at(i).merges.isEmpty())
            sheet += QStringLiteral("<mergeCells>%1</mergeCells>").arg(sheets.at(i).merges);
        sheet += QStringLiteral("</worksheet>");
        ok = ok && addEntry(zip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1).toUtf8().constData(), sheet.toUtf8());
    }
    workbook += QStringLiteral("</sheets></workbook>");
    QString strings = QStringLiteral("<?xml version=\"1.0\"?><sst xmlns=\"%1\">").arg(ns);
    for (const QString &text : shared)
        strings += QStringLiteral("<si><t>%1</t></si>").arg(text.toHtmlEscaped());
    strings += QStringLiteral("</sst>");
    rels += QStringLiteral("<Relationship Id=\"rIdS\" Type=\"%1/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>").arg(rns);
    types += QStringLiteral("<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/></Types>");
    const QString root = QStringLiteral("<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                        "<Relationship Id=\"rId1\" Type=\"%1/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>").arg(rns);
    ok = ok && addEntry(zip, "[Content_Types].xml", types.toUtf8()) && addEntry(zip, "_rels/.rels", root.toUtf8())
        && addEntry(zip, "xl/workbook.xml", workbook.toUtf8()) && addEntry(zip, "xl/_rels/workbook.xml.rels", rels.toUtf8())
        && addEntry(zip, "xl/sharedStrings.xml", strings.toUtf8());
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// A sheet of rows × columns numbers
SheetXml numbers(const QString &name, int rows, int columns)
{
    SheetXml sheet{name, QString(), QString()};
    for (int r = 0; r < rows; ++r) {
        sheet.data += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < columns; ++c)
            sheet.data += QStringLiteral("<c r=\"%1%2\"><v>%3</v></c>").arg(ZTableModel::columnLetters(c)).arg(r + 1).arg(r * 100 + c);
        sheet.data += QStringLiteral("</row>");
    }
    return sheet;
}

// Sheet 2 of the three: a shared string, an inline string, a number, a boolean, a cached formula
// result and A1:B2 merged, from B2 (the used range starts there).
const SheetXml Mixed{QStringLiteral("二"),
                     QStringLiteral("<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c><c r=\"D2\" t=\"inlineStr\"><is><t>inline</t></is></c></row>"
                                    "<row r=\"3\"><c r=\"D3\"><v>2.5</v></c></row>"
                                    "<row r=\"4\"><c r=\"B4\" t=\"b\"><v>1</v></c><c r=\"C4\" t=\"str\"><f>A1&amp;\"x\"</f><v>formula</v></c></row>"),
                     QStringLiteral("<mergeCell ref=\"B2:C3\"/>")};

// A workbook written by openpyxl from the sheets' JSON description (tests/support/make_workbook.py);
// empty, or what went wrong
QString openpyxlWorkbook(const QString &path, const QByteArray &sheets)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ZV_MAKE_WORKBOOK), path, QString::fromUtf8(sheets)});
    if (!python.waitForFinished(60000) || python.exitCode() != 0 || !QFile::exists(path))
        return QStringLiteral("openpyxl wrote no %1: %2").arg(path, QString::fromUtf8(python.readAllStandardError()));
    return QString();
}

class TableImport : public ::testing::Test
{
protected:
    TableImport()
    {
        view.enableUndo();
        view.tableModel()->setData(view.tableModel()->index(0, 0), QStringLiteral("before"));
    }
    QString text(int row, int column) const
    {
        return view.tableModel()->data(view.tableModel()->index(row, column)).toString();
    }
    // Answers the sheet dialog with the number, keeping its label and range
    void chooseSheet(int number)
    {
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer, number] {
            auto *dialog = qobject_cast<ZSelectSheetDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            label = dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
            auto *spin = dialog->findChild<QSpinBox *>(QStringLiteral("spinBox"));
            range = {spin->minimum(), spin->maximum()};
            flags = int(dialog->windowFlags());
            spin->setValue(number);
            dialog->reject(); // closing takes the number shown too
        });
        timer->start();
    }

    QTemporaryDir dir;
    ZTableView view;
    QString label;
    QPair<int, int> range;
    int flags = 0;
};

TEST_F(TableImport, TheChosenSheetArrivesWithItsMergesAndTheTableTakesItsSize)
{
    const QString path = dir.filePath(QStringLiteral("three.xlsx"));
    ASSERT_TRUE(writeXlsx(path, {numbers(QStringLiteral("一"), 2, 2), Mixed, numbers(QStringLiteral("三"), 1, 1)}, {QStringLiteral("甲")}));
    chooseSheet(2);
    ASSERT_TRUE(view.importExcel(path));
    EXPECT_EQ(label, QStringLiteral("Excel文档有3页,选择导入的页数!"));
    EXPECT_EQ(range, qMakePair(1, 3));
    EXPECT_EQ(flags, 0x803);
    EXPECT_EQ(view.rowCount(), 3);
    EXPECT_EQ(view.columnCount(), 3);
    EXPECT_EQ(text(0, 0), QStringLiteral("甲"));
    EXPECT_EQ(text(0, 2), QStringLiteral("inline"));
    EXPECT_EQ(text(1, 2), QStringLiteral("2.5"));
    EXPECT_EQ(text(2, 0), QStringLiteral("TRUE"));
    EXPECT_EQ(text(2, 1), QStringLiteral("formula"));
    EXPECT_EQ(view.spans(), QList<QRect>({QRect(0, 0, 2, 2)}));
    EXPECT_EQ(view.rowHeight(0), 30) << "sizes stay the table's";
    view.history()->undo();
    EXPECT_EQ(view.rowCount(), 10);
    EXPECT_EQ(text(0, 0), QStringLiteral("before"));
}

TEST_F(TableImport, TwoThousandCellsAreTakenAndMoreRefusedKeepingTheTable)
{
    const QString fits = dir.filePath(QStringLiteral("fits.xlsx"));
    const QString over = dir.filePath(QStringLiteral("over.xlsx"));
    ASSERT_TRUE(writeXlsx(fits, {numbers(QStringLiteral("a"), 50, 40)}, {}));
    ASSERT_TRUE(writeXlsx(over, {numbers(QStringLiteral("a"), 50, 41)}, {}));
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    EXPECT_FALSE(view.importExcel(over));
    EXPECT_TRUE(seen.contains(QStringLiteral("内容过大，无法导入！！"))) << seen.join('|').toStdString();
    EXPECT_EQ(text(0, 0), QStringLiteral("before")) << "a refused import leaves the table";
    ASSERT_TRUE(view.importExcel(fits));
    EXPECT_EQ(view.rowCount(), 50);
    EXPECT_EQ(view.columnCount(), 40);
    EXPECT_EQ(text(49, 39), QStringLiteral("4939"));
}

// The same of workbooks as a spreadsheet program writes them (openpyxl: inline strings, no shared
// strings part, typed numbers)
TEST_F(TableImport, AnOpenpyxlWorkbookArrivesWithItsChosenSheetAndItsLimits)
{
    const QString three = dir.filePath(QStringLiteral("three.xlsx"));
    const QString made = openpyxlWorkbook(three, R"([{"name": "一", "numbers": [2, 2]},
        {"name": "二", "cells": {"A1": "甲", "C1": "x", "B3": 2.5, "C3": true}, "merges": ["A1:B2"]},
        {"name": "三", "numbers": [1, 1]}])");
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    chooseSheet(2);
    ASSERT_TRUE(view.importExcel(three));
    EXPECT_EQ(label, QStringLiteral("Excel文档有3页,选择导入的页数!"));
    EXPECT_EQ(view.rowCount(), 3);
    EXPECT_EQ(view.columnCount(), 3);
    EXPECT_EQ(text(0, 0), QStringLiteral("甲"));
    EXPECT_EQ(text(0, 2), QStringLiteral("x"));
    EXPECT_EQ(text(2, 1), QStringLiteral("2.5"));
    EXPECT_EQ(text(2, 2), QStringLiteral("TRUE"));
    EXPECT_EQ(view.spans(), QList<QRect>({QRect(0, 0, 2, 2)}));

    const QString fits = dir.filePath(QStringLiteral("fits.xlsx"));
    const QString over = dir.filePath(QStringLiteral("over.xlsx"));
    ASSERT_TRUE(openpyxlWorkbook(fits, R"([{"name": "a", "numbers": [50, 40]}])").isEmpty());
    ASSERT_TRUE(openpyxlWorkbook(over, R"([{"name": "a", "numbers": [50, 41]}])").isEmpty());
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    EXPECT_FALSE(view.importExcel(over));
    EXPECT_TRUE(seen.contains(QStringLiteral("内容过大，无法导入！！"))) << seen.join('|').toStdString();
    EXPECT_EQ(text(0, 0), QStringLiteral("甲")) << "a refused import leaves the table";
    ASSERT_TRUE(view.importExcel(fits));
    EXPECT_EQ(view.rowCount(), 50);
    EXPECT_EQ(view.columnCount(), 40);
    EXPECT_EQ(text(49, 39), QStringLiteral("4939"));
}

TEST_F(TableImport, AnUnreadableWorkbookSaysSoAndKeepsTheTable)
{
    QFile junk(dir.filePath(QStringLiteral("junk.xlsx")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("PK\x03\x04 not really a zip");
    junk.close();
    for (const QString &path : {junk.fileName(), dir.filePath(QStringLiteral("missing.xlsx"))}) {
        QStringList seen;
        zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
        EXPECT_FALSE(view.importExcel(path));
        EXPECT_TRUE(seen.contains(QStringLiteral("无法打开Excel"))) << path.toStdString();
        EXPECT_EQ(text(0, 0), QStringLiteral("before"));
    }
}

TEST_F(TableImport, AnXlsMadeByLibreOfficeIsConvertedFirst)
{
    const QString xlsx = dir.filePath(QStringLiteral("source.xlsx"));
    ASSERT_TRUE(writeXlsx(xlsx, {Mixed}, {QStringLiteral("甲")}));
    QProcess soffice;
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("p"))).toString();
    const QString out = dir.filePath(QStringLiteral("xls"));
    soffice.start(QStringLiteral("soffice"), {"-env:UserInstallation=" + profile, "--headless", "--convert-to", "xls", "--outdir", out, xlsx});
    ASSERT_TRUE(soffice.waitForFinished(120000));
    const QString xls = QDir(out).filePath(QStringLiteral("source.xls"));
    ASSERT_TRUE(QFile::exists(xls)) << soffice.readAllStandardError().toStdString();
    ASSERT_TRUE(view.importExcel(xls));
    EXPECT_EQ(text(0, 0), QStringLiteral("甲"));
    EXPECT_EQ(text(0, 2), QStringLiteral("inline"));
    EXPECT_EQ(view.spans(), QList<QRect>({QRect(0, 0, 2, 2)}));
}

// A converter that does not end by itself (its time is the test's to control): the window goes on
// turning events, a busy note offers its cancel, and the cancel ends the converter and the import
// without a message, the table as it was
TEST_F(TableImport, AConversionKeepsEventsGoingAndItsCancelEndsIt)
{
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString pidFile = dir.filePath(QStringLiteral("converter.pid"));
    {
        QFile script(QDir(bin).filePath(QStringLiteral("soffice")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 600\n").arg(pidFile).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const QString xls = dir.filePath(QStringLiteral("old.xls"));
    {
        QFile book(xls);
        ASSERT_TRUE(book.open(QIODevice::WriteOnly));
        book.write("not converted here");
    }
    view.tableModel()->setData(view.tableModel()->index(0, 0), QStringLiteral("keep"));
    view.show();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    int ticks = 0;
    QString noteText;
    QStringList told;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        // Any other dialog (a failure message) is noted and closed
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (modal && !qobject_cast<QProgressDialog *>(modal)) {
            told << modal->windowTitle() + QLatin1Char('|') + QString::fromLatin1(modal->metaObject()->className());
            modal->reject();
            return;
        }
        QProgressDialog *note = view.findChild<QProgressDialog *>();
        // Cancelled only once the converter runs, so the wait is the converter's own
        if (!note || !note->isVisible() || !QFile::exists(pidFile) || QFileInfo(pidFile).size() == 0)
            return;
        noteText = note->labelText();
        // The operator's press on the note's button
        if (QPushButton *cancel = note->findChild<QPushButton *>()) {
            noteText += QLatin1Char('|') + cancel->text();
            cancel->click();
        }
    });
    tick.start(10);
    const bool imported = view.importExcel(xls);
    tick.stop();
    qputenv("PATH", path);
    EXPECT_FALSE(imported);
    EXPECT_EQ(noteText, QStringLiteral("正在转换Excel...|取消"));
    EXPECT_GT(ticks, 0) << "events went on during the conversion";
    EXPECT_TRUE(told.isEmpty()) << "a cancel is no failure to report: " << qPrintable(told.join(','));
    EXPECT_EQ(text(0, 0), QStringLiteral("keep"));
    // The converter was ended, not left behind
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const QByteArray number = pid.readAll().trimmed();
    ASSERT_FALSE(number.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(number))) << "the converter is gone";
}

TEST(XlsxWorkbook, ReferencesAreBoundedAndMergesBecomeSpans)
{
    int row = -1, column = -1;
    EXPECT_TRUE(ZXlsxWorkbook::parseReference(QStringLiteral("AB12"), row, column));
    EXPECT_EQ(row, 11);
    EXPECT_EQ(column, 27);
    for (const char *bad : {"", "A", "12", "A0", "XFE1", "A1048577", "Ä1"})
        EXPECT_FALSE(ZXlsxWorkbook::parseReference(QString::fromUtf8(bad), row, column)) << bad;
    ZXlsxWorkbook::Sheet sheet;
    sheet.rows = 2;
    sheet.columns = 2;
    sheet.texts.insert({0, 0}, QStringLiteral("<b>&"));
    sheet.merges << QRect(0, 0, 2, 1);
    ZTableView view;
    EXPECT_EQ(view.pasteHtml(sheet.html(), view.tableModel()->index(0, 0)), QSize(2, 2));
    EXPECT_EQ(view.tableModel()->data(view.tableModel()->index(0, 0)).toString(), QStringLiteral("<b>&"));
    EXPECT_EQ(view.spans(), QList<QRect>({QRect(0, 0, 2, 1)}));
}

} // namespace
} // namespace tabletest
