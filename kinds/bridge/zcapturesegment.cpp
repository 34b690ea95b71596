#include "kinds/bridge/zcapturesegment.h"

#include <cstring>

#include "kinds/bridge/zsegmentfields.h"

namespace zcapturesegment {
using zsegmentfields::readInt;
using zsegmentfields::writeInt;
enum Offset { Taken = 0, Width = 1, Height = 5 };

bool fits(int width, int height)
{
    return width >= 1 && height >= 1 && width <= ZCaptureSegment::MaxWidth && height <= ZCaptureSegment::MaxHeight;
}
} // namespace zcapturesegment

ZCaptureSegment::ZCaptureSegment(const QString &key) : m_memory(key) {}

ZCaptureSegment::~ZCaptureSegment()
{
    if (m_memory.isAttached())
        m_memory.detach();
}

uchar *ZCaptureSegment::buffer(int index) const
{
    return static_cast<uchar *>(const_cast<void *>(m_memory.constData())) + index * BufferBytes;
}

bool ZCaptureSegment::create()
{
    if (!zsegmentfields::createBothTaken(m_memory, BufferBytes))
        return false;
    m_current = 0;
    return true;
}

bool ZCaptureSegment::attach()
{
    return zsegmentfields::join(m_memory, SegmentBytes);
}

bool ZCaptureSegment::writeInto(int index, const QImage &frame)
{
    using namespace zcapturesegment;
    if (!zcapturesegment::fits(frame.width(), frame.height()))
        return false;
    const QImage image = frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32
                             ? frame
                             : frame.convertToFormat(QImage::Format_RGB32);
    uchar *target = buffer(index);
    writeInt(target + Width, image.width());
    writeInt(target + Height, image.height());
    uchar *pixels = target + HeaderBytes;
    const size_t row = size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels + row * y, image.constScanLine(y), row);
    zsegmentfields::Lock lock(m_memory);
    target[Taken] = 0;
    return true;
}

bool ZCaptureSegment::writeFirst(const QImage &first, const QImage &second)
{
    if (!m_memory.isAttached())
        return false;
    {
        zsegmentfields::Lock lock(m_memory);
        buffer(0)[zcapturesegment::Taken] = 1;
        buffer(1)[zcapturesegment::Taken] = 1;
    }
    const bool written = writeInto(0, first) && writeInto(1, second);
    m_current = 0;
    return written;
}

bool ZCaptureSegment::write(const QImage &frame)
{
    if (!m_memory.isAttached() || !zcapturesegment::fits(frame.width(), frame.height()))
        return false;
    {
        zsegmentfields::Lock lock(m_memory);
        if (buffer(m_current)[zcapturesegment::Taken] != 1)
            return false;
    }
    if (!writeInto(m_current, frame))
        return false;
    m_current = 1 - m_current;
    return true;
}

bool ZCaptureSegment::read(bool *refused)
{
    using namespace zcapturesegment;
    if (refused)
        *refused = false;
    if (!m_memory.isAttached())
        return false;
    uchar *source = buffer(m_expected);
    {
        zsegmentfields::Lock lock(m_memory);
        if (source[Taken] == 1)
            return false;
    }
    const int width = readInt(source + Width);
    const int height = readInt(source + Height);
    // A header never written (the segment made, its buffers not yet marked): nothing yet
    if (width == 0 && height == 0)
        return false;
    const bool valid = zcapturesegment::fits(width, height);
    if (valid) {
        if (m_size != QSize(width, height)) {
            m_frame.resize(width * height * 4);
            m_size = QSize(width, height);
        }
        std::memcpy(m_frame.data(), source + HeaderBytes, size_t(width) * height * 4);
    } else if (refused) {
        *refused = true;
    }
    {
        zsegmentfields::Lock lock(m_memory);
        source[Taken] = 1;
    }
    m_expected = 1 - m_expected;
    return valid;
}

QImage ZCaptureSegment::frameImage() const
{
    if (m_size.isEmpty())
        return QImage();
    return QImage(reinterpret_cast<const uchar *>(m_frame.constData()), m_size.width(), m_size.height(),
                  m_size.width() * 4, QImage::Format_RGB32);
}
