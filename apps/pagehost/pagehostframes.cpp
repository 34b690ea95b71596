// The page window's side of the frame segment: making it and writing whole and partial frames,
// all through the segment's one writer.
#include "pagehost.h"
#include "tabwidget.h"
#include "zfilelogger.h"

bool PageHost::directFrames() const
{
    return m_tabs->viewKind() == 2;
}

void PageHost::createFrameSegment()
{
    if (!m_segment.create()) {
        // Nothing can be handed over; the item finds no segment and fails its attach.
        writeLog("frame segment neither made nor joined:", m_segment.errorString());
        return;
    }
    QImage first(pageSize(), QImage::Format_ARGB32);
    first.fill(Qt::transparent);
    m_tabs->drawCurrentView(first.bits());
    m_segment.writeFirst(first, directFrames());
}

void PageHost::writeWholeFrame(bool holdLock)
{
    if (!m_segment.isAttached())
        return;
    m_segment.drawWhole(pageSize(), directFrames(), holdLock, [this](uchar *pixels) { m_tabs->drawCurrentView(pixels); });
}

void PageHost::writeWholeImage()
{
    writeWholeFrame(false);
}

void PageHost::writePartialImage(int x, int y, const QImage &image)
{
    if (!m_segment.isAttached() || image.isNull())
        return;
    m_segment.writeRegion(x, y, image, pageSize(), directFrames());
}
