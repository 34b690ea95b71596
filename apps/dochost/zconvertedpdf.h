#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/pageraster/zpdfdocument.h"

class DocHost;

// A document as the converters see it: LibreOffice (head-less, the desktop's profile) turns it
// into a PDF in a folder of its own, poppler draws its pages (a presentation's slides). Sizes are
// in points; the office process is recorded with the client while it runs. Main thread.
class ZConvertedPdf
{
public:
    enum Result {
        Opened,       // the slides can be counted and drawn
        NotInstalled, // no office suite here
        NoFolder,     // no folder to convert into
        NotOpened,    // the suite made no PDF of the file (missing, not a presentation, too slow)
        Unreadable,   // the PDF it made does not read
    };

    ZConvertedPdf();
    ~ZConvertedPdf();
    ZConvertedPdf(const ZConvertedPdf &) = delete;
    ZConvertedPdf &operator=(const ZConvertedPdf &) = delete;

    // The most PDFs the conversion cache keeps (the oldest go first).
    static constexpr int MaxCached = 32;

    // Converts and opens the document; host (may be null) gets the suite's process id. A document
    // converted before, unchanged since, opens from the conversion cache without the suite.
    Result open(const QString &path, DocHost *host);
    // The cache's PDF of a document (by its path, size and time); empty when it is no file.
    static QString cachedPdfPath(const QString &path);
    // The folder of the conversion cache, in the office folder of the application's data.
    static QString cacheFolder();
    int pageCount() const;
    // The page's size in points (0-based); the first page's for a page that is not there.
    QSizeF pageSizePoints(int index) const;
    // The page drawn over white at that size (RGB32); null when it is not there.
    QImage pagePicture(int index, const QSize &size) const;
    // The pixel size of a page at 96 pixels per inch.
    QSize pixelSize(int index) const;

private:
    // Copies a made PDF into the cache under its name, then keeps the cache at its count.
    static void keepInCache(const QString &pdf, const QString &cached);

    std::unique_ptr<QTemporaryDir> m_folder;
    ZPdfDocument m_pdf;
};
