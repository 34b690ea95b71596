#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace Poppler {
class Document;
}

// A PDF file read with poppler: its pages' sizes in points and their pictures. One thread at a
// time.
class ZPdfDocument
{
public:
    ZPdfDocument();
    ~ZPdfDocument();
    ZPdfDocument(const ZPdfDocument &) = delete;
    ZPdfDocument &operator=(const ZPdfDocument &) = delete;

    // Opens the file; false when it is missing, not a PDF or locked by a password.
    bool open(const QString &path);
    bool isOpen() const { return m_document != nullptr; }
    // 0 when nothing is open.
    int pageCount() const;
    // The page's size in whole points (0-based index); an empty size for a page that is not there.
    QSize pageSizePoints(int index) const;
    // The page drawn over white into an opaque picture of exactly that size (RGB32); a null
    // picture when the page is not there or poppler drew nothing.
    QImage pagePicture(int index, const QSize &size) const;
    // The largest page picture: the page segment's size.
    static constexpr int MaxPictureWidth = 7680;
    static constexpr int MaxPictureHeight = 4320;
    // The pixel size of a page at 96 pixels per inch: (points x 4) / 3, whole numbers; a larger
    // page is scaled into MaxPictureWidth x MaxPictureHeight, its aspect kept (at least 1 x 1).
    static QSize pixelSize(const QSize &points);

private:
    std::unique_ptr<Poppler::Document> m_document;
};
