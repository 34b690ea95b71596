// The table view's workbook import: .xlsx read by ZXlsxWorkbook, other workbooks converted to
// .xlsx by LibreOffice first; the chosen sheet arrives through the HTML paste.
#include "ztableview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "zselectsheetdlg.h"
#include "ztablemodel.h"
#include "ztipdlg.h"
#include "zxlsxworkbook.h"

namespace {
constexpr int ConvertTimeoutMs = 120000;
} // namespace

QString ZTableView::convertToXlsx(const QString &path, const QString &folder)
{
    const QFileInfo source(path);
    QProcess soffice;
    // An own profile: a running LibreOffice of the user neither takes the job nor is disturbed
    const QString profile = QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("profile"))).toString();
    soffice.start(QStringLiteral("soffice"),
                  {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                   QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                   QStringLiteral("--outdir"), QDir(folder).absolutePath(), source.absoluteFilePath()});
    if (!soffice.waitForStarted(ConvertTimeoutMs))
        return QString();
    if (!soffice.waitForFinished(ConvertTimeoutMs)) {
        soffice.kill();
        soffice.waitForFinished(5000);
        return QString();
    }
    const QString converted = QDir(folder).filePath(source.completeBaseName() + QStringLiteral(".xlsx"));
    return soffice.exitStatus() == QProcess::NormalExit && QFileInfo::exists(converted) ? converted : QString();
}

bool ZTableView::importExcel(const QString &path)
{
    ZTableUndoStep step(this);
    auto cannotOpen = [this] {
        ZTipDlg::information(this, tr("提示"), tr("无法打开Excel"), ZTipDlg::Ok);
        return false;
    };
    auto tooLarge = [] {
        ZTipDlg::warning(QApplication::activeWindow(), tr("提示"), tr("内容过大，无法导入！！"), ZTipDlg::Ok);
        return false;
    };
    QTemporaryDir work;
    QString workbookPath = QFileInfo(path).absoluteFilePath();
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        if (!work.isValid())
            return cannotOpen();
        workbookPath = convertToXlsx(path, work.path());
        if (workbookPath.isEmpty())
            return cannotOpen();
    }
    ZXlsxWorkbook workbook;
    if (!workbook.open(workbookPath))
        return cannotOpen();
    int number = 1;
    const int sheets = workbook.sheetNames().size();
    if (sheets > 1) {
        ZSelectSheetDlg choose(sheets);
        choose.setStyleSheet(QStringLiteral("background:#0b0b0b;"));
        choose.exec();
        number = choose.sheetNumber();
    }
    ZXlsxWorkbook::Sheet sheet;
    bool large = false;
    if (!workbook.readSheet(number - 1, ZTableData::MaxUserCells, sheet, &large))
        return large ? tooLarge() : cannotOpen();
    if (sheet.rows < 1 || sheet.columns < 1)
        return false;
    if (sheet.textSize() >= MaxPastedChars)
        return tooLarge();
    const QString html = sheet.html();
    if (html.size() >= MaxPastedChars)
        return tooLarge();
    // Only now that there are cells to paste does the old table go
    m_model->beginChange();
    m_model->cells.clear();
    m_model->endChange();
    m_spans.clear();
    applySpans();
    const QSize pasted = pasteHtml(html, m_model->index(0, 0));
    if (!pasted.isValid())
        return false;
    setRowCount(pasted.height());
    setColumnCount(pasted.width());
    return true;
}
