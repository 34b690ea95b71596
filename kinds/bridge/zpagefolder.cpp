#include "kinds/bridge/zpagefolder.h"

#include <QImageReader>
#include <QPainter>

#include "kinds/bridge/zpagesegment.h"

namespace zpagefolder {
QImage opaque(const QImage &picture)
{
    return picture.isNull() || picture.format() == QImage::Format_RGB32 ? picture
                                                                          : picture.convertToFormat(QImage::Format_RGB32);
}

// A page file's picture, decoded only when its header gives a size inside the page segment's (a
// small file may declare any size); a null picture otherwise.
QImage readBounded(const QString &file)
{
    QImageReader reader(file);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > ZPageSegment::MaxWidth || size.height() > ZPageSegment::MaxHeight)
        return {};
    return opaque(reader.read());
}
} // namespace zpagefolder

bool ZPageFolder::setFolder(const QString &path)
{
    {
        QMutexLocker locker(&m_pathLock);
        // The frame thread sees the change and reads its pictures afresh.
        m_path = path;
    }
    return QDir().mkpath(path);
}

QString ZPageFolder::path() const
{
    QMutexLocker locker(&m_pathLock);
    return m_path;
}

int ZPageFolder::count() const
{
    // A QDir of its own per call: one object is not read from two threads.
    const QString folder = path();
    return folder.isEmpty() ? 0 : QDir(folder).entryList({QStringLiteral("*.") + m_suffix}, QDir::Files).size();
}

QString ZPageFolder::pagePath(int page) const
{
    return QDir(path()).filePath(QStringLiteral("%1.%2").arg(page + 1).arg(m_suffix));
}

QImage ZPageFolder::firstPage() const
{
    return zpagefolder::readBounded(pagePath(0));
}

void ZPageFolder::loadPage(int page, const QString &folder)
{
    m_loaded = page;
    m_loadedFrom = folder;
    m_previous = m_page;
    m_page = zpagefolder::readBounded(QDir(folder).filePath(QStringLiteral("%1.%2").arg(page + 1).arg(m_suffix)));
}

const QImage &ZPageFolder::frame(int page, double fade, bool inverted, QSize *size)
{
    const QString folder = path();
    if (page != m_loaded || folder != m_loadedFrom || m_page.isNull())
        loadPage(page, folder);
    if (size)
        *size = m_page.size();
    if (m_page.isNull())
        return m_page;
    if (fade < 0 || m_previous.isNull()) {
        if (!inverted)
            return m_page;
        m_canvas = m_page.copy();
        m_canvas.invertPixels();
        return m_canvas;
    }
    if (m_canvas.size() != m_page.size() || m_canvas.format() != QImage::Format_RGB32)
        m_canvas = QImage(m_page.size(), QImage::Format_RGB32);
    m_canvas.fill(Qt::transparent);
    {
        QPainter painter(&m_canvas);
        const QRect whole(QPoint(0, 0), m_canvas.size());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setOpacity(1.0 - fade);
        painter.drawImage(whole, m_previous);
        painter.setOpacity(fade);
        painter.drawImage(whole, m_page);
    }
    if (inverted)
        m_canvas.invertPixels();
    return m_canvas;
}
