#include "zconvertedpdf.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "dochost.h"
#include "zdochostlog.h"
#include "zofficesuite.h"
#include "zwindowhelper.h"

ZConvertedPdf::ZConvertedPdf() = default;

ZConvertedPdf::~ZConvertedPdf() = default;

QString ZConvertedPdf::cacheFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return QDir(data).filePath(QStringLiteral("office/pdf"));
}

QString ZConvertedPdf::cachedPdfPath(const QString &path)
{
    const QFileInfo source(path);
    if (!source.isFile())
        return QString();
    // The document's place, size and time: a changed or replaced document is converted again
    const QByteArray key = source.absoluteFilePath().toUtf8() + '\n' + QByteArray::number(source.size()) + '\n'
                           + QByteArray::number(source.lastModified().toMSecsSinceEpoch());
    return QDir(cacheFolder()).filePath(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex())
                                        + QStringLiteral(".pdf"));
}

void ZConvertedPdf::keepInCache(const QString &pdf, const QString &cached)
{
    const QString folder = cacheFolder();
    if (cached.isEmpty() || !QDir().mkpath(folder))
        return;
    // Copied under a name of its own, then renamed: a reader never opens half a file
    const QString part = cached + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(pdf, part) || !QFile::rename(part, cached)) {
        QFile::remove(part);
        return;
    }
    // The oldest go once the folder holds more than its count
    QFileInfoList kept = QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    while (kept.size() > MaxCached)
        QFile::remove(kept.takeLast().absoluteFilePath());
}

ZConvertedPdf::Result ZConvertedPdf::open(const QString &path, DocHost *host)
{
    // A document converted before (the export of a deck before its show) opens from the cache
    const QString cached = cachedPdfPath(path);
    if (!cached.isEmpty() && QFileInfo::exists(cached)) {
        if (m_pdf.open(cached)) {
            dochostlog::entry([&](QDebug &stream) { stream << "LibreOffice: cached" << path << cached; });
            return Opened;
        }
        QFile::remove(cached);
    }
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
        stream << "LibreOffice:" << ZOfficeSuite::program() << suite.profileUrl() << int(converted) << path << pdf;
    });
    if (converted == ZOfficeSuite::NotInstalled)
        return NotInstalled;
    if (converted != ZOfficeSuite::Converted)
        return NotOpened;
    if (!m_pdf.open(pdf))
        return Unreadable;
    keepInCache(pdf, cached);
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
