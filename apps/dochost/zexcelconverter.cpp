#include "zexcelconverter.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "dochost.h"
#include "zdochostlog.h"
#include "zexcelflatsheet.h"
#include "base/core/zexcelpagecache.h"
#include "zofficesuite.h"
#include "platform/pageraster/zpdfdocument.h"
#include "zwindowhelper.h"

namespace zexcelconverter {
// One page per sheet, as large as its print range.
const char PdfFilter[] = "pdf:calc_pdf_Export:{\"SinglePageSheets\":{\"type\":\"boolean\",\"value\":\"true\"}}";

double pixels(double points)
{
    return points * 4.0 / 3.0;
}
} // namespace zexcelconverter

QList<double> ZExcelConverter::edges(const QList<double> &sizes, double limit, int *whole)
{
    QList<double> list;
    double at = 0;
    int inside = 0;
    for (double size : sizes) {
        at += zexcelconverter::pixels(size);
        if (at >= limit) {
            list.append(limit);
            break;
        }
        list.append(at);
        ++inside;
    }
    if (whole)
        *whole = inside;
    return list;
}

bool ZExcelConverter::convert()
{
    using namespace zexcelconverter;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    ZOfficeSuite suite(QDir(data).filePath(QStringLiteral("office")),
                       Win32APIHelper::desktopName(Win32APIHelper::currentDesktop()));
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/dochost-XXXXXX"));
    if (!temp.isValid() || ZOfficeSuite::program().isEmpty()) {
        reportFailure(tr("打开Excel的COM组件失败!检查是否安装Excel!"));
        return false;
    }
    DocHost *host = qobject_cast<DocHost *>(parent());
    const auto started = [host](qint64 pid) {
        if (host)
            host->setOfficeWindow(pid);
    };
    // The texts below name Excel as the library knows them; the work is LibreOffice's.
    QString flatPath;
    const QDir work(temp.path());
    const ZOfficeSuite::Result flat = suite.convertTo(filePath(), work.filePath(QStringLiteral("flat")),
                                                      QStringLiteral("fods"), QStringLiteral("fods"), &flatPath,
                                                      ZOfficeSuite::ConvertMs, started);
    if (host)
        host->setOfficeWindow(0);
    dochostlog::entry([&](QDebug &stream) {
        stream << "LibreOffice:" << ZOfficeSuite::program() << suite.profileUrl() << int(flat) << flatPath;
    });
    if (flat == ZOfficeSuite::NotInstalled) {
        reportFailure(tr("打开Excel的COM组件失败!检查是否安装Excel!"));
        return false;
    }
    QFile flatFile(flatPath);
    if (flat != ZOfficeSuite::Converted || !flatFile.open(QIODevice::ReadOnly)) {
        reportFailure(tr("无法打开工作薄"));
        return false;
    }
    const QByteArray xml = flatFile.readAll();
    flatFile.close();
    ZExcelFlatSheet sheet;
    if (!sheet.read(xml)) {
        reportFailure(tr("空的Excel文档"));
        return false;
    }

    QList<double> widths;
    for (int c = sheet.firstColumn(); c <= sheet.lastColumn(); ++c)
        widths.append(sheet.columnWidth(c));
    QList<double> heights;
    for (int r = sheet.firstRow(); r <= sheet.lastRow(); ++r)
        heights.append(sheet.rowHeight(r));
    int wholeColumns = 0;
    int wholeRows = 0;
    const QList<double> columns = edges(widths, ExcelPageCache::MaxWidth, &wholeColumns);
    const QList<double> rows = edges(heights, ExcelPageCache::MaxHeight, &wholeRows);
    double usedWidth = 0;
    for (double w : widths)
        usedWidth += pixels(w);
    double usedHeight = 0;
    for (double h : heights)
        usedHeight += pixels(h);
    const QSize pictureSize(qMin(int(std::lround(usedWidth + 1)), ExcelPageCache::MaxWidth),
                            qMin(int(std::lround(usedHeight + 1)), ExcelPageCache::MaxHeight));

    // Printed: the whole columns and rows, at least the first of each.
    const int lastColumn = sheet.firstColumn() + qMax(1, wholeColumns) - 1;
    const int lastRow = sheet.firstRow() + qMax(1, wholeRows) - 1;
    const QByteArray page = sheet.rewritten(xml, sheet.firstRow(), sheet.firstColumn(), lastRow, lastColumn);
    QFile printable(work.filePath(QStringLiteral("sheet.fods")));
    if (page.isEmpty() || !printable.open(QIODevice::WriteOnly) || printable.write(page) != page.size()) {
        reportFailure(tr("无法获取有效区域"));
        return false;
    }
    printable.close();
    QString pdf;
    const ZOfficeSuite::Result printed = suite.convertTo(printable.fileName(), work.filePath(QStringLiteral("pdf")),
                                                         QLatin1String(PdfFilter), QStringLiteral("pdf"), &pdf, ZOfficeSuite::ConvertMs,
                                                         started);
    if (host)
        host->setOfficeWindow(0);
    ZPdfDocument document;
    if (printed != ZOfficeSuite::Converted || !document.open(pdf) || document.pageCount() < 1) {
        reportFailure(tr("无法获取有效区域"));
        return false;
    }
    double printedWidth = 0;
    for (int c = 0; c < qMax(1, wholeColumns); ++c)
        printedWidth += pixels(widths.value(c));
    double printedHeight = 0;
    for (int r = 0; r < qMax(1, wholeRows); ++r)
        printedHeight += pixels(heights.value(r));
    const QSize drawnSize(qBound(1, int(std::lround(printedWidth)), ExcelPageCache::MaxWidth),
                          qBound(1, int(std::lround(printedHeight)), ExcelPageCache::MaxHeight));
    const QImage drawn = document.pagePicture(0, drawnSize);

    ExcelPageCache record;
    record.image = QImage(pictureSize, QImage::Format_ARGB32_Premultiplied);
    record.image.fill(Qt::white);
    if (!drawn.isNull()) {
        QPainter painter(&record.image);
        painter.drawImage(0, 0, drawn);
    }
    record.columns = columns;
    record.rows = rows;
    dochostlog::text(QStringLiteral("转换完毕"));

    QSaveFile file(outputPath());
    if (!file.open(QIODevice::WriteOnly)) {
        reportFailure(tr("创建缓存文件失败:%1").arg(outputPath()));
        return false;
    }
    QDataStream stream(&file);
    stream << record;
    if (stream.status() != QDataStream::Ok || !file.commit()) {
        reportFailure(tr("创建缓存文件失败:%1").arg(outputPath()));
        return false;
    }
    reportSuccess(QString());
    return true;
}
