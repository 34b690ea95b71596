// The page window's side of the frame segment: making it, choosing the buffer of each frame,
// whole and partial frames.
#include <QPainter>
#include <cstring>

#include "pagehost.h"
#include "tabwidget.h"
#include "zfilelogger.h"
#include "zpagesegment.h"
#include "zsegmentfields.h"

namespace pagehostframes {
using zsegmentfields::readInt;
using zsegmentfields::writeInt;
using namespace zpagelayout;

void fillTransparent(uchar *buffer, int frameWidth, int frameHeight, const QRect &rect)
{
    const QRect part = rect & QRect(0, 0, frameWidth, frameHeight);
    uchar *pixels = buffer + PageHost::HeaderBytes;
    for (int y = part.top(); y <= part.bottom() && !part.isEmpty(); ++y)
        std::memset(pixels + (qint64(y) * frameWidth + part.left()) * 4, 0, size_t(part.width()) * 4);
}
} // namespace pagehostframes

uchar *PageHost::bufferAt(int index) const
{
    if (!m_segment.isAttached())
        return nullptr;
    return static_cast<uchar *>(const_cast<void *>(m_segment.constData())) + index * BufferBytes;
}

void PageHost::createFrameSegment()
{
    using namespace pagehostframes;
    if (!m_segment.create(int(SegmentBytes), QSharedMemory::ReadWrite)
        && !m_segment.attach(QSharedMemory::ReadWrite)) {
        // Nothing can be handed over; the item finds no segment and fails its attach.
        writeLog("frame segment neither made nor joined:", m_segment.errorString());
        return;
    }
    if (m_segment.size() < SegmentBytes) {
        writeLog("frame segment too small:", QString::number(m_segment.size()));
        m_segment.detach();
        return;
    }
    uchar *first = bufferAt(0);
    first[Direct] = 0;
    writeInt(first + Width, pageSize().width());
    writeInt(first + Height, pageSize().height());
    m_segment.lock();
    bufferAt(1)[Taken] = 1;
    m_segment.unlock();
    m_tabs->writeWholeFrame(first);
    frameReady(first);
    m_currentBuffer = 0;
    const uchar direct = m_tabs->viewKind() == 2 ? 1 : 0;
    bufferAt(0)[Direct] = direct;
    bufferAt(1)[Direct] = direct;
}

uchar *PageHost::nextFrameBuffer()
{
    using namespace pagehostframes;
    if (!m_segment.isAttached())
        return nullptr;
    const int other = 1 - m_currentBuffer;
    m_segment.lock();
    const bool taken = bufferAt(other)[Taken] == 1;
    m_segment.unlock();
    if (taken)
        m_currentBuffer = other;
    uchar *buffer = bufferAt(m_currentBuffer);
    writeInt(buffer + Width, pageSize().width());
    writeInt(buffer + Height, pageSize().height());
    buffer[Direct] = m_tabs->viewKind() == 2 ? 1 : 0;
    return buffer;
}

void PageHost::frameReady(uchar *buffer)
{
    m_segment.lock();
    buffer[zpagelayout::Taken] = 0;
    m_segment.unlock();
}

void PageHost::writeWholeImage()
{
    if (uchar *buffer = nextFrameBuffer()) {
        m_tabs->writeWholeFrame(buffer);
        frameReady(buffer);
    }
}

void PageHost::writePartialImage(int x, int y, const QImage &image)
{
    using namespace pagehostframes;
    uchar *buffer = nextFrameBuffer();
    if (!buffer || image.isNull())
        return;
    const QSize page = pageSize();
    // Only the part inside the page counts: a rectangle past the frame would be refused whole.
    const QRect fresh = QRect(QPoint(x, y), image.size()) & QRect(QPoint(0, 0), page);
    QRect changed = fresh;
    m_segment.lock();
    const bool taken = buffer[Taken] == 1;
    m_segment.unlock();
    if (taken) {
        buffer[Whole] = 0;
    } else {
        const QRect old(readInt(buffer + X), readInt(buffer + Y), readInt(buffer + RectWidth), readInt(buffer + RectHeight));
        for (const QRect &rect : uncoveredRects(old, fresh))
            fillTransparent(buffer, page.width(), page.height(), rect);
        changed = old | fresh;
    }
    writeInt(buffer + X, changed.x());
    writeInt(buffer + Y, changed.y());
    writeInt(buffer + RectWidth, changed.width());
    writeInt(buffer + RectHeight, changed.height());
    const QImage source = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    const QRect &inside = fresh;
    uchar *pixels = buffer + HeaderBytes;
    for (int row = inside.top(); row <= inside.bottom() && !inside.isEmpty(); ++row)
        std::memcpy(pixels + (qint64(row) * page.width() + inside.left()) * 4,
                    source.constScanLine(row - y) + (inside.left() - x) * 4, size_t(inside.width()) * 4);
    frameReady(buffer);
}

QList<QRect> PageHost::uncoveredRects(const QRect &a, const QRect &b)
{
    QList<QRect> list;
    if (a.contains(b) || b.contains(a))
        return list;
    const QRect u = a | b;
    auto add = [&list](const QPoint &topLeft, const QPoint &bottomRight) {
        const QRect rect(topLeft, bottomRight);
        if (rect.isValid())
            list << rect;
    };
    if (!a.intersects(b)) {
        if (a.left() < b.right() && b.left() < a.right()) {
            // One above the other: the columns beside each, then the rows between them.
            for (const QRect *r : {&a, &b}) {
                if (u.left() < r->left())
                    add(QPoint(u.left(), r->top()), QPoint(r->left() - 1, r->bottom()));
                if (r->right() < u.right())
                    add(QPoint(r->right() + 1, r->top()), QPoint(u.right(), r->bottom()));
            }
            const QRect &upper = a.top() <= b.top() ? a : b;
            const QRect &lower = a.top() <= b.top() ? b : a;
            add(QPoint(u.left(), upper.bottom() + 1), QPoint(u.right(), lower.top() - 1));
        } else {
            // Side by side: the rows above and below each, then the columns between them.
            for (const QRect *r : {&a, &b}) {
                if (u.top() < r->top())
                    add(QPoint(r->left(), u.top()), QPoint(r->right(), r->top() - 1));
                if (r->bottom() < u.bottom())
                    add(QPoint(r->left(), r->bottom() + 1), QPoint(r->right(), u.bottom()));
            }
            const QRect &left = a.left() <= b.left() ? a : b;
            const QRect &right = a.left() <= b.left() ? b : a;
            add(QPoint(left.right() + 1, u.top()), QPoint(right.left() - 1, u.bottom()));
        }
        return list;
    }
    const QRect i = a & b;
    const QRect corners[] = {QRect(QPoint(u.left(), u.top()), QPoint(i.left() - 1, i.top() - 1)),
                             QRect(QPoint(i.right() + 1, u.top()), QPoint(u.right(), i.top() - 1)),
                             QRect(QPoint(u.left(), i.bottom() + 1), QPoint(i.left() - 1, u.bottom())),
                             QRect(QPoint(i.right() + 1, i.bottom() + 1), QPoint(u.right(), u.bottom()))};
    for (const QRect &corner : corners)
        if (corner.isValid() && !a.contains(corner.center()) && !b.contains(corner.center()))
            list << corner;
    return list;
}
