#include "zpdfdocument.h"

#include <QPainter>
#include <cmath>
#include <poppler-qt5.h>

ZPdfDocument::ZPdfDocument() = default;

ZPdfDocument::~ZPdfDocument() = default;

bool ZPdfDocument::open(const QString &path)
{
    m_document.reset(Poppler::Document::load(path));
    if (m_document && m_document->isLocked())
        m_document.reset();
    if (!m_document)
        return false;
    m_document->setRenderHint(Poppler::Document::Antialiasing, true);
    m_document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    m_document->setPaperColor(Qt::white);
    return true;
}

int ZPdfDocument::pageCount() const
{
    return m_document ? m_document->numPages() : 0;
}

QSize ZPdfDocument::pageSizePoints(int index) const
{
    if (!m_document || index < 0 || index >= m_document->numPages())
        return QSize();
    std::unique_ptr<Poppler::Page> page(m_document->page(index));
    if (!page)
        return QSize();
    const QSizeF size = page->pageSizeF();
    return QSize(int(size.width()), int(size.height()));
}

QImage ZPdfDocument::pagePicture(int index, const QSize &size) const
{
    if (!m_document || size.isEmpty() || index < 0 || index >= m_document->numPages())
        return QImage();
    std::unique_ptr<Poppler::Page> page(m_document->page(index));
    if (!page)
        return QImage();
    const QSizeF points = page->pageSizeF();
    if (points.isEmpty())
        return QImage();
    // The resolution that maps the page onto the wanted size; poppler rounds, so the last pixel
    // row or column may be missing and is drawn over white.
    const double xres = size.width() * 72.0 / points.width();
    const double yres = size.height() * 72.0 / points.height();
    const QImage drawn = page->renderToImage(xres, yres);
    if (drawn.isNull())
        return QImage();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, drawn);
    painter.end();
    return picture;
}

QSize ZPdfDocument::pixelSize(const QSize &points)
{
    const qint64 width = qMax(0, points.width()) * qint64(4) / 3;
    const qint64 height = qMax(0, points.height()) * qint64(4) / 3;
    if (width <= MaxPictureWidth && height <= MaxPictureHeight)
        return QSize(int(width), int(height));
    // A page of hundreds of inches made a picture of gigabytes
    const double scale = qMin(double(MaxPictureWidth) / double(width), double(MaxPictureHeight) / double(height));
    return QSize(qBound(1, int(width * scale), MaxPictureWidth), qBound(1, int(height * scale), MaxPictureHeight));
}
