#pragma once

#include <QByteArray>
#include <QImage>
#include <QSharedMemory>
#include <QSize>
#include <QString>

#include "base/core/zglobal.h"

// The live slide show's double buffer in named shared memory. Each buffer, packed: taken @0,
// width @1, height @5, pixels @9 (32-bit rows, bytes blue, green, red and one ignored). Writer
// and reader alternate in lock step: each moves on only after a step of its own. One thread per
// object.
class ZV_EXPORT ZCaptureSegment
{
public:
    static constexpr int MaxWidth = 3840;
    static constexpr int MaxHeight = 2160;
    static constexpr int HeaderBytes = 9;
    static constexpr qint64 BufferBytes = HeaderBytes + qint64(MaxWidth) * MaxHeight * 4; // 33177609
    static constexpr qint64 SegmentBytes = 2 * BufferBytes;                              // 66355218

    explicit ZCaptureSegment(const QString &key);
    ~ZCaptureSegment();
    ZCaptureSegment(const ZCaptureSegment &) = delete;
    ZCaptureSegment &operator=(const ZCaptureSegment &) = delete;

    QString key() const { return m_memory.key(); }
    bool isAttached() const { return m_memory.isAttached(); }
    QString errorString() const { return m_memory.errorString(); }

    // Writer: makes (or joins) the segment and marks both buffers taken.
    bool create();
    // Writer: one frame into each buffer; the writer goes on with buffer 0.
    bool writeFirst(const QImage &first, const QImage &second);
    // Writer: one capture tick. False, staying on the buffer, while the reader has not taken it;
    // else the frame is written, handed over and the other buffer becomes current. Frames larger
    // than the capacity are refused.
    bool write(const QImage &frame);
    int currentBuffer() const { return m_current; }

    // Reader: joins the segment that the player made.
    bool attach();
    // Reader: false while the expected buffer is taken (the previous frame stands). Otherwise
    // the frame is copied into the reader's memory, the buffer taken and the other one expected.
    // A header out of bounds hands on nothing and takes the buffer (false, *refused set).
    bool read(bool *refused = nullptr);
    // The last frame read: its size and its bytes (width × height × 4).
    QSize frameSize() const { return m_size; }
    const QByteArray &frameBytes() const { return m_frame; }
    // The last frame as an RGB32 picture sharing the reader's memory.
    QImage frameImage() const;
    int expectedBuffer() const { return m_expected; }

private:
    uchar *buffer(int index) const;
    bool writeInto(int index, const QImage &frame);

    QSharedMemory m_memory;
    int m_current = 0;
    int m_expected = 0;
    QSize m_size;
    QByteArray m_frame;
};
