#include "zconvertedpdf.h"

#include <QDir>
#include <QStandardPaths>

#include "dochost.h"
#include "zdochostlog.h"
#include "zofficesuite.h"
#include "zwindowhelper.h"

ZConvertedPdf::ZConvertedPdf() = default;

ZConvertedPdf::~ZConvertedPdf() = default;

ZConvertedPdf::Result ZConvertedPdf::open(const QString &path, DocHost *host)
{
    if (ZOfficeSuite::program().isEmpty())
        return NotInstalled;
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/dochost-XXXXXX"));
    if (!m_folder->isValid())
        return NoFolder;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    ZOfficeSuite suite(QDir(data).filePath(QStringLiteral("office")),
                       Win32APIHelper::desktopName(Win32APIHelper::currentDesktop()));
    QString pdf;
    const ZOfficeSuite::Result converted =
        suite.convertToPdf(path, m_folder->path(), &pdf, ZOfficeSuite::ConvertMs, [host](qint64 pid) {
            if (host)
                host->setOfficeWindow(pid);
        });
    if (host)
        host->setOfficeWindow(0);
    dochostlog::entry([&](QDebug &stream) {
        stream << "LibreOffice:" << ZOfficeSuite::program() << suite.profileUrl() << int(converted) << pdf;
    });
    if (converted == ZOfficeSuite::NotInstalled)
        return NotInstalled;
    if (converted != ZOfficeSuite::Converted)
        return NotOpened;
    if (!m_pdf.open(pdf))
        return Unreadable;
    return Opened;
}

int ZConvertedPdf::pageCount() const
{
    return m_pdf.pageCount();
}

QSizeF ZConvertedPdf::pageSizePoints(int index) const
{
    const QSize points = m_pdf.pageSizePoints(index);
    return points.isEmpty() ? QSizeF(m_pdf.pageSizePoints(0)) : QSizeF(points);
}

QImage ZConvertedPdf::pagePicture(int index, const QSize &size) const
{
    return m_pdf.pagePicture(index, size);
}

QSize ZConvertedPdf::pixelSize(int index) const
{
    return ZPdfDocument::pixelSize(m_pdf.pageSizePoints(index));
}
