// The table view's workbook import: .xlsx read by ZXlsxWorkbook, other workbooks converted to
// .xlsx by LibreOffice first; the chosen sheet arrives through the HTML paste.
#include "surfaces/dialogs/editors/table/ztableview.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "surfaces/dialogs/editors/table/zselectsheetdlg.h"
#include "surfaces/dialogs/editors/table/ztablemodel.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "surfaces/dialogs/editors/table/zxlsxworkbook.h"

namespace {
constexpr int ConvertTimeoutMs = 120000;
} // namespace

QString ZTableView::convertToXlsx(const QString &path, const QString &folder, QWidget *parent, bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    const QFileInfo source(path);
    QProcess soffice;
    // An own profile: a running LibreOffice of the user neither takes the job nor is disturbed
    const QString profile = QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("profile"))).toString();
    // The wait turns the event loop: the window keeps painting and the note's cancel is heard
    QEventLoop wait;
    bool stopped = false;
    connect(&soffice, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &wait, &QEventLoop::quit);
    connect(&soffice, &QProcess::errorOccurred, &wait, [&wait](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            wait.quit();
    });
    soffice.start(QStringLiteral("soffice"),
                  {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                   QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                   QStringLiteral("--outdir"), QDir(folder).absolutePath(), source.absoluteFilePath()});
    QProgressDialog note(tr("正在转换Excel..."), tr("取消"), 0, 0, parent);
    note.setWindowModality(Qt::WindowModal);
    note.setMinimumDuration(0);
    note.setAutoReset(false);
    note.setAutoClose(false);
    connect(&note, &QProgressDialog::canceled, &wait, [&wait, &stopped] {
        stopped = true;
        wait.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    if (soffice.state() != QProcess::NotRunning) {
        note.show();
        limit.start(ConvertTimeoutMs);
        wait.exec();
    }
    note.hide();
    if (soffice.state() != QProcess::NotRunning) {
        // Cancelled or out of time
        soffice.kill();
        soffice.waitForFinished(5000);
        if (cancelled)
            *cancelled = stopped;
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
        bool cancelled = false;
        workbookPath = convertToXlsx(path, work.path(), this, &cancelled);
        if (cancelled)
            return false;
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
