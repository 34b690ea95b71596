#include "model/media/ztextimagemaker.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <cstring>

namespace ztextimagemaker {
// Straight-alpha 32-bit value of a colour, as the readers of the buffers take it.
quint32 argbOf(const QColor &colour)
{
    return qRgba(colour.red(), colour.green(), colour.blue(), colour.alpha());
}

QFont measuringFont(const QFont &font)
{
    QFont copy(font);
    copy.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return copy;
}

int ceilDiv(int a, int b)
{
    return (a + b - 1) / b;
}
} // namespace ztextimagemaker

TextImageData TextImageData::allocate(const QSize &size)
{
    TextImageData data;
    if (size.isEmpty())
        return data;
    const size_t bytes = size_t(size.width()) * size_t(size.height()) * sizeof(quint32);
    auto *pixels = static_cast<quint32 *>(std::calloc(1, bytes));
    if (!pixels)
        return data;
    data.size = size;
    data.pixels = std::shared_ptr<quint32>(pixels, std::free);
    return data;
}

ZTextImageMaker::ZTextImageMaker(QObject *parent)
    : QObject(parent)
    , m_pattern(PatternPixels, 0)
    , m_renderer([this](const QString &text, const QRect &rect) { return renderText(text, rect); })
{
}

ZTextImageMaker::~ZTextImageMaker() = default;

ZTextImageMaker &ZTextImageMaker::operator=(const ZTextImageMaker &other)
{
    if (this == &other)
        return *this;
    QSize size;
    std::vector<quint32> pixels;
    std::vector<quint32> pattern;
    st_SubtitleMediaStru record;
    {
        QReadLocker lock(&other.m_lock);
        size = other.m_textSize;
        pixels = other.m_text;
        pattern = other.m_pattern;
        record = other.m_record;
    }
    QWriteLocker lock(&m_lock);
    m_textSize = size;
    m_text = std::move(pixels);
    m_pattern = std::move(pattern);
    m_record = record;
    return *this;
}

void ZTextImageMaker::setRenderer(Renderer renderer)
{
    QWriteLocker lock(&m_lock);
    m_renderer = std::move(renderer);
}

void ZTextImageMaker::setSubtitleStru(const st_SubtitleMediaStru &record, bool rebuild)
{
    if (rebuild) {
        QWriteLocker lock(&m_lock);
        this->rebuild(record);
        return;
    }
    m_record = record;
    updateFrameSize();
}

QSize ZTextImageMaker::textSize() const
{
    QReadLocker lock(&m_lock);
    return m_textSize;
}

void ZTextImageMaker::updateFrameSize()
{
    if (m_record.displayMode == 1)
        m_frameSize = QSize(qMax(0, m_record.areaWidth), qMax(0, m_record.areaHeight));
    else
        m_frameSize = m_textSize;
}

QImage ZTextImageMaker::textImage() const
{
    QReadLocker locker(&m_lock);
    if (m_textSize.isEmpty() || m_text.empty())
        return QImage();
    QImage image(m_textSize, QImage::Format_ARGB32);
    for (int y = 0; y < m_textSize.height(); ++y)
        std::memcpy(image.scanLine(y), m_text.data() + size_t(y) * size_t(m_textSize.width()),
                    size_t(m_textSize.width()) * sizeof(quint32));
    return image;
}

QSize ZTextImageMaker::measure(const QString &text) const
{
    if (text.isEmpty())
        return QSize(0, 0);
    QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    painter.setFont(ztextimagemaker::measuringFont(m_record.font));
    const QRect bounds = painter.boundingRect(QRect(0, 0, 10, 10), Qt::AlignCenter, text);
    return bounds.size();
}

QImage ZTextImageMaker::renderText(const QString &text, const QRect &rect) const
{
    QImage image(rect.size(), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const bool opaque = m_record.bkColor.alpha() != 0;
    image.fill(opaque ? m_record.bkColor : QColor(0, 0, 0, 0));
    QPainter painter(&image);
    // Over a transparent picture the glyphs replace the pixels instead of blending with them
    if (!opaque)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setFont(ztextimagemaker::measuringFont(m_record.font));
    painter.setPen(m_record.frontColor);
    painter.drawText(QRect(QPoint(0, 0), rect.size()), m_record.align | m_record.valign, text);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

void ZTextImageMaker::fillWithPattern(quint32 *target, qint64 pixels, const std::vector<quint32> &pattern)
{
    const qint64 block = qint64(pattern.size());
    qint64 done = 0;
    while (done + block <= pixels) {
        std::memcpy(target + done, pattern.data(), size_t(block) * sizeof(quint32));
        done += block;
    }
    if (done < pixels)
        std::memcpy(target + done, pattern.data(), size_t(pixels - done) * sizeof(quint32));
}

void ZTextImageMaker::drawIntoText(const QImage &image, const QPoint &at)
{
    if (image.isNull())
        return;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const int row = at.y() + y;
        if (row < 0 || row >= m_textSize.height())
            continue;
        const auto *line = reinterpret_cast<const quint32 *>(argb.constScanLine(y));
        copyRect(line, QSize(argb.width(), 1), QRect(0, 0, argb.width(), 1), m_text.data(), m_textSize,
                 QPoint(at.x(), row));
    }
}

void ZTextImageMaker::rebuild(const st_SubtitleMediaStru &record)
{
    using namespace ztextimagemaker;
    m_scrollPos = 0;
    m_filled = 0;
    m_record = record;
    m_textSize = measure(record.text);
    m_text.assign(size_t(qMax(0, m_textSize.width())) * size_t(qMax(0, m_textSize.height())), 0);
    updateFrameSize();
    m_pattern.assign(PatternPixels, argbOf(record.bkColor));
    fillWithPattern(m_text.data(), qint64(m_text.size()), m_pattern);
    if (m_textSize.isEmpty())
        return;
    if (m_textSize.width() <= MaxDrawWidth) {
        drawIntoText(m_renderer(record.text, QRect(QPoint(0, 0), m_textSize)), QPoint(0, 0));
        return;
    }
    // Too wide for one drawing: each line in pieces, neighbours overlapping by one pixel
    const QStringList lines = record.text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty())
            continue;
        int piece = line.size();
        while (piece > 1 && measure(line.left(piece)).width() > MaxDrawWidth)
            piece /= 2;
        const int count = ceilDiv(line.size(), piece);
        int x = 0;
        for (int k = 0; k < count; ++k) {
            const QString part = line.mid(k * piece, piece);
            const QSize size = measure(part);
            if (size.isEmpty() || size.width() > MaxDrawWidth)
                continue;
            drawIntoText(m_renderer(part, QRect(QPoint(0, 0), size)), QPoint(x, size.height() * i));
            x += size.width() - 1;
        }
    }
}

QSize ZTextImageMaker::stripSize(const QSize &size, int length, int mode)
{
    using namespace ztextimagemaker;
    const int w = size.width();
    const int h = size.height();
    if (length <= 0)
        return size;
    if (mode == 1 && h >= length)
        return QSize(w * ceilDiv(h, length), length);
    if (mode == 2 && w >= length)
        return QSize(length, h * ceilDiv(w, length));
    return size;
}

TextImageData ZTextImageMaker::cutStrips(const quint32 *pixels, const QSize &size, int length)
{
    using namespace ztextimagemaker;
    const int w = size.width();
    const int h = size.height();
    if (!pixels || size.isEmpty())
        return TextImageData();
    TextImageData result;
    if (length > 0 && w > length) {
        // Vertical slices stacked from top to bottom
        const int count = ceilDiv(w, length);
        result = TextImageData::allocate(QSize(length, count * h));
        for (int k = 0; result.pixels && k < count; ++k)
            copyRect(pixels, size, QRect(k * length, 0, length, h), result.pixels.get(), result.size, QPoint(0, k * h));
    } else if (length > 0 && h > length) {
        // Horizontal slices side by side
        const int count = ceilDiv(h, length);
        result = TextImageData::allocate(QSize(count * w, length));
        for (int k = 0; result.pixels && k < count; ++k)
            copyRect(pixels, size, QRect(0, k * length, w, length), result.pixels.get(), result.size, QPoint(k * w, 0));
    } else {
        result = TextImageData::allocate(size);
        if (result.pixels)
            std::memcpy(result.pixels.get(), pixels, size_t(w) * size_t(h) * sizeof(quint32));
    }
    return result;
}

TextImageData ZTextImageMaker::textStrips(int length)
{
    QWriteLocker lock(&m_lock);
    return cutStrips(m_text.data(), m_textSize, length);
}

void ZTextImageMaker::copyRect(const quint32 *source, const QSize &sourceSize, const QRect &sourceRect,
                               quint32 *target, const QSize &targetSize, const QPoint &targetPoint)
{
    if (!source || !target || sourceSize.isEmpty() || targetSize.isEmpty())
        return;
    const QRect from = sourceRect.intersected(QRect(QPoint(0, 0), sourceSize));
    if (from.isEmpty())
        return;
    // The clipped source keeps its place relative to the target point
    const QRect to = QRect(targetPoint + (from.topLeft() - sourceRect.topLeft()), from.size())
                         .intersected(QRect(QPoint(0, 0), targetSize));
    if (to.isEmpty())
        return;
    const QPoint shift = to.topLeft() - (targetPoint + (from.topLeft() - sourceRect.topLeft()));
    const int sx = from.x() + shift.x();
    const int sy = from.y() + shift.y();
    for (int row = 0; row < to.height(); ++row) {
        const quint32 *in = source + qint64(sy + row) * sourceSize.width() + sx;
        quint32 *out = target + qint64(to.y() + row) * targetSize.width() + to.x();
        std::memcpy(out, in, size_t(to.width()) * sizeof(quint32));
    }
}

int ZTextImageMaker::scrollExtent() const
{
    return m_record.scrollDirection <= 2 ? m_frameSize.width() : m_frameSize.height();
}

int ZTextImageMaker::textExtent() const
{
    return m_record.scrollDirection <= 2 ? m_textSize.width() : m_textSize.height();
}

void ZTextImageMaker::advanceScroll()
{
    const int direction = m_record.scrollDirection;
    if (direction < 1 || direction > 4) {
        m_scrollPos = 0;
        return;
    }
    const int speed = m_record.scrollSpeed;
    m_filled = qMin(m_filled + speed, scrollExtent());
    m_scrollPos += speed;
    const int period = textExtent() + m_record.scrollSpace;
    if (period > 0 && m_scrollPos >= scrollExtent() + period)
        m_scrollPos -= period;
}

void ZTextImageMaker::resetScroll()
{
    m_scrollPos = 0;
    m_filled = 0;
}

TextImageData ZTextImageMaker::nextFrame(bool fold)
{
    advanceScroll();
    return currentFrame(fold);
}

TextImageData ZTextImageMaker::currentFrame(bool fold)
{
    const QSize frame = m_frameSize;
    if (frame.isEmpty())
        return TextImageData();
    const qint64 bytes = qint64(frame.width()) * frame.height() * 4;
    if (!m_frame || bytes != m_frameBytes) {
        TextImageData fresh = TextImageData::allocate(frame);
        if (!fresh.pixels)
            return TextImageData();
        m_frame = fresh.pixels;
        m_frameBytes = bytes;
    }
    quint32 *pixels = m_frame.get();
    const qint64 count = qint64(frame.width()) * frame.height();

    QReadLocker lock(&m_lock);
    if (m_record.bkColor.alpha() != 0)
        fillWithPattern(pixels, count, m_pattern);
    else
        std::memset(pixels, 0, size_t(count) * sizeof(quint32));

    if (!m_textSize.isEmpty()) {
        const int tw = m_textSize.width();
        const int th = m_textSize.height();
        const int flags = m_record.align | m_record.valign;
        const int x0 = qMax(0, (frame.width() - tw) / 2);
        const int y0 = qMax(0, (frame.height() - th) / 2);
        int x = x0;
        int y = y0;
        if (flags & Qt::AlignLeft)
            x -= x0;
        if (flags & Qt::AlignRight)
            x += x0;
        if (flags & Qt::AlignTop)
            y -= y0;
        if (flags & Qt::AlignBottom)
            y += y0;
        const QRect whole(0, 0, tw, th);
        const int direction = m_record.scrollDirection;
        if (direction < 1 || direction > 4) {
            copyRect(m_text.data(), m_textSize, whole, pixels, frame, QPoint(x, y));
        } else {
            const bool across = direction <= 2;
            const int step = (across ? tw : th) + m_record.scrollSpace;
            int offset = m_scrollPos;
            int drawn = 0;
            while (offset >= 0 && drawn < m_filled) {
                QPoint at;
                switch (direction) {
                case 1: at = QPoint(offset - tw, y); break;
                case 2: at = QPoint(frame.width() - offset, y); break;
                case 3: at = QPoint(x, offset - th); break;
                default: at = QPoint(x, frame.height() - offset); break;
                }
                copyRect(m_text.data(), m_textSize, whole, pixels, frame, at);
                const QRect visible = QRect(at, m_textSize).intersected(QRect(QPoint(0, 0), frame));
                drawn += across ? visible.width() : visible.height();
                if (step <= 0)
                    break;
                offset -= step;
            }
        }
    }
    lock.unlock();

    const int foldSize = m_record.foldSize;
    if ((fold || m_record.fold) && foldSize > 0 && (frame.width() > foldSize || frame.height() > foldSize))
        return cutStrips(pixels, frame, foldSize);
    TextImageData result;
    result.size = frame;
    result.pixels = m_frame;
    return result;
}
