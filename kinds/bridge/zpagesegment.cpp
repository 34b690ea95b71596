#include "kinds/bridge/zpagesegment.h"

#include <algorithm>
#include <cstring>

#include "kinds/bridge/zsegmentfields.h"

namespace zpagesegment {
using zsegmentfields::readInt;
using zsegmentfields::writeInt;
using namespace zpagelayout;

bool fits(const QSize &size)
{
    return size.width() >= 1 && size.height() >= 1 && size.width() <= ZPageSegment::MaxWidth
           && size.height() <= ZPageSegment::MaxHeight;
}

QImage argb(const QImage &image)
{
    return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// The changed rectangle as the writer left it; only called on a buffer whose fields fit the frame.
QRect rectOf(const uchar *buffer)
{
    return QRect(readInt(buffer + X), readInt(buffer + Y), readInt(buffer + RectWidth), readInt(buffer + RectHeight));
}

// Whether the buffer's changed rectangle lies inside its frame, reckoned in 64 bits (the fields
// are outside input: no sum of them may wrap).
bool rectFits(const uchar *buffer, const QSize &frame)
{
    const qint64 x = readInt(buffer + X), y = readInt(buffer + Y);
    const qint64 width = readInt(buffer + RectWidth), height = readInt(buffer + RectHeight);
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= frame.width() && y + height <= frame.height();
}

void writeRect(uchar *buffer, const QRect &rect)
{
    writeInt(buffer + X, rect.x());
    writeInt(buffer + Y, rect.y());
    writeInt(buffer + RectWidth, rect.width());
    writeInt(buffer + RectHeight, rect.height());
}

// Pixels of the picture's part at the frame position; the rectangle lies inside both.
void copyPixels(uchar *buffer, int frameWidth, const QImage &image, const QRect &rect, const QPoint &origin)
{
    uchar *pixels = buffer + ZPageSegment::HeaderBytes;
    for (int row = 0; row < rect.height(); ++row) {
        const uchar *from = image.constScanLine(rect.y() - origin.y() + row) + (rect.x() - origin.x()) * 4;
        uchar *to = pixels + (qint64(rect.y() + row) * frameWidth + rect.x()) * 4;
        std::memcpy(to, from, size_t(rect.width()) * 4);
    }
}

// Clears to transparent what of the bounding box neither rectangle covers.
void clearUncovered(uchar *buffer, int frameWidth, const QRect &bounds, const QRect &a, const QRect &b)
{
    uchar *pixels = buffer + ZPageSegment::HeaderBytes;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        // The covered spans of this row, as [left, right) pairs, in order.
        int spans[2][2];
        int count = 0;
        for (const QRect *r : {&a, &b}) {
            if (!r->isEmpty() && y >= r->top() && y <= r->bottom()) {
                spans[count][0] = r->left();
                spans[count][1] = r->right() + 1;
                ++count;
            }
        }
        if (count == 2 && spans[1][0] < spans[0][0])
            std::swap(spans[0], spans[1]);
        int x = bounds.left();
        uchar *line = pixels + qint64(y) * frameWidth * 4;
        for (int i = 0; i <= count; ++i) {
            const int gapEnd = i < count ? spans[i][0] : bounds.right() + 1;
            if (gapEnd > x)
                std::memset(line + qint64(x) * 4, 0, size_t(gapEnd - x) * 4);
            if (i < count)
                x = std::max(x, spans[i][1]);
        }
    }
}
} // namespace zpagesegment

ZPageSegment::ZPageSegment(const QString &key) : m_memory(key) {}

ZPageSegment::~ZPageSegment()
{
    if (m_memory.isAttached())
        m_memory.detach();
}

uchar *ZPageSegment::buffer(int index) const
{
    return static_cast<uchar *>(const_cast<void *>(m_memory.constData())) + index * BufferBytes;
}

bool ZPageSegment::create()
{
    // Both buffers taken until the first frame: a reader that joined before it would otherwise
    // take the new segment's empty buffer 0 (refused) and then wait on buffer 1 for good
    if (!zsegmentfields::createBothTaken(m_memory, BufferBytes))
        return false;
    m_current = 0;
    return true;
}

bool ZPageSegment::attach()
{
    return zsegmentfields::join(m_memory, SegmentBytes);
}

int ZPageSegment::pickTarget()
{
    zsegmentfields::Lock lock(m_memory);
    const int other = 1 - m_current;
    if (buffer(other)[zpagesegment::Taken] == 1)
        m_current = other;
    return m_current;
}

bool ZPageSegment::writeWholeInto(int index, const QImage &frame, bool direct, bool holdLock)
{
    using namespace zpagesegment;
    const QImage image = argb(frame);
    return drawWholeInto(index, image.size(), direct, holdLock,
                         [&image](uchar *pixels) { copyPixels(pixels - HeaderBytes, image.width(), image, image.rect(), QPoint()); });
}

bool ZPageSegment::drawWholeInto(int index, const QSize &size, bool direct, bool holdLock, const std::function<void(uchar *)> &draw)
{
    using namespace zpagesegment;
    if (!fits(size))
        return false;
    uchar *target = buffer(index);
    std::unique_ptr<zsegmentfields::Lock> whole;
    if (holdLock) {
        whole = std::make_unique<zsegmentfields::Lock>(m_memory);
    } else {
        // Taken while it is drawn: a reader waiting on it takes it only once it is whole
        zsegmentfields::Lock lock(m_memory);
        target[Taken] = 1;
    }
    writeInt(target + Width, size.width());
    writeInt(target + Height, size.height());
    target[Direct] = direct ? 1 : 0;
    target[Whole] = 1;
    writeRect(target, QRect(QPoint(0, 0), size));
    if (draw)
        draw(target + HeaderBytes);
    // Cleared only once the pixels are in: the reader never takes a frame still being drawn
    if (holdLock) {
        target[Taken] = 0;
        return true;
    }
    zsegmentfields::Lock lock(m_memory);
    target[Taken] = 0;
    return true;
}

bool ZPageSegment::writeFirst(const QImage &frame, bool direct)
{
    if (!m_memory.isAttached())
        return false;
    {
        zsegmentfields::Lock lock(m_memory);
        buffer(1)[zpagesegment::Taken] = 1;
    }
    m_current = 0;
    return writeWholeInto(0, frame, direct, false);
}

bool ZPageSegment::writeWhole(const QImage &frame, bool direct, bool holdLock)
{
    if (!m_memory.isAttached() || !zpagesegment::fits(frame.size()))
        return false;
    return writeWholeInto(pickTarget(), frame, direct, holdLock);
}

bool ZPageSegment::drawWhole(const QSize &size, bool direct, bool holdLock, const std::function<void(uchar *)> &draw)
{
    if (!m_memory.isAttached() || !zpagesegment::fits(size))
        return false;
    return drawWholeInto(pickTarget(), size, direct, holdLock, draw);
}

bool ZPageSegment::writeRegion(int x, int y, const QImage &region, const QSize &frameSize, bool direct)
{
    using namespace zpagesegment;
    if (!m_memory.isAttached() || !fits(frameSize) || region.isNull())
        return false;
    const QImage image = argb(region);
    const QRect frameRect(QPoint(0, 0), frameSize);
    const QRect changed = QRect(QPoint(x, y), image.size()) & frameRect;
    uchar *target = buffer(pickTarget());
    bool taken;
    {
        zsegmentfields::Lock lock(m_memory);
        taken = target[Taken] == 1;
        // Taken while it is written (see drawWholeInto)
        target[Taken] = 1;
    }
    const bool sameSize = readInt(target + Width) == frameSize.width() && readInt(target + Height) == frameSize.height();
    writeInt(target + Width, frameSize.width());
    writeInt(target + Height, frameSize.height());
    target[Direct] = direct ? 1 : 0;
    QRect rect = changed;
    if (taken || !sameSize) {
        target[Whole] = 0;
    } else {
        const QRect old = rectFits(target, frameSize) ? rectOf(target) : QRect();
        if (!old.isEmpty()) {
            rect = old | changed;
            clearUncovered(target, frameSize.width(), rect, old, changed);
        }
    }
    if (!changed.isEmpty())
        copyPixels(target, frameSize.width(), image, changed, QPoint(x, y));
    writeRect(target, rect);
    zsegmentfields::Lock lock(m_memory);
    target[Taken] = 0;
    return true;
}

ZPageSegment::Frame ZPageSegment::read()
{
    using namespace zpagesegment;
    Frame frame;
    if (!m_memory.isAttached())
        return frame;
    uchar *source = buffer(m_expected);
    {
        zsegmentfields::Lock lock(m_memory);
        if (source[Taken] == 1)
            return frame;
    }
    const QSize size(readInt(source + Width), readInt(source + Height));
    // A header never written (the writer made the segment and has not yet marked its buffers): no
    // frame yet, and the buffer stays the one expected
    if (size == QSize(0, 0))
        return frame;
    frame.buffer = m_expected;
    const bool direct = source[Direct] == 1;
    const bool whole = source[Whole] == 1;
    if (!fits(size) || (!whole && !rectFits(source, size))) {
        frame.kind = Frame::Refused;
    } else {
        const QRect rect = whole ? QRect(QPoint(0, 0), size) : rectOf(source);
        frame.width = size.width();
        frame.height = size.height();
        frame.stride = size.width() * 4;
        const uchar *pixels = source + HeaderBytes;
        if (!direct) {
            if (!m_copy)
                m_copy.reset(new uchar[size_t(MaxWidth) * MaxHeight * 4]);
            std::memcpy(m_copy.get(), pixels, size_t(frame.stride) * size.height());
            frame.kind = Frame::Copied;
            frame.pixels = m_copy.get();
            frame.rect = QRect(QPoint(0, 0), size);
        } else {
            frame.kind = Frame::Direct;
            frame.rect = rect;
            frame.pixels = pixels + (qint64(rect.y()) * size.width() + rect.x()) * 4;
        }
    }
    {
        zsegmentfields::Lock lock(m_memory);
        source[Taken] = 1;
    }
    m_expected = 1 - m_expected;
    return frame;
}
