#pragma once

#include <QImage>
#include <QRect>
#include <QSharedMemory>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "base/core/zglobal.h"

// Byte offsets of a page buffer's header fields; the ARGB32 pixels follow at HeaderBytes.
namespace zpagelayout {
enum Offset { Taken = 0, Whole = 1, Direct = 2, Width = 4, Height = 8, X = 12, Y = 16, RectWidth = 20, RectHeight = 24 };
}

// The rendered web page's double buffer in named shared memory. Each buffer: taken @0, whole @1,
// direct @2, width @4, height @8, changed x @12, y @16, width @20, height @24, ARGB32 pixels @28.
// The page player writes through the writer half (create, then write... or drawWhole); the web
// page item reads (attach, then read). One thread per object.
class ZV_EXPORT ZPageSegment
{
public:
    static constexpr int MaxWidth = 7680;
    static constexpr int MaxHeight = 4320;
    static constexpr int HeaderBytes = 28;
    static constexpr qint64 BufferBytes = HeaderBytes + qint64(MaxWidth) * MaxHeight * 4; // 132710428
    static constexpr qint64 SegmentBytes = 2 * BufferBytes;                              // 265420856

    explicit ZPageSegment(const QString &key);
    // Detaches; the memory goes with the last process attached.
    ~ZPageSegment();
    ZPageSegment(const ZPageSegment &) = delete;
    ZPageSegment &operator=(const ZPageSegment &) = delete;

    QString key() const { return m_memory.key(); }
    bool isAttached() const { return m_memory.isAttached(); }
    QString errorString() const { return m_memory.errorString(); }

    // Writer: makes the segment, or joins the one an earlier player of the same key left.
    bool create();
    // Writer: the first frame, whole into buffer 0; buffer 1 marked taken; buffer 0 current.
    bool writeFirst(const QImage &frame, bool direct);
    // Writer: a whole frame into the target buffer (the other one once the reader has taken it,
    // else the current one again); holdLock keeps the lock over the whole copy.
    bool writeWhole(const QImage &frame, bool direct, bool holdLock = false);
    // Writer: a whole frame of that size that draw puts straight into the target buffer's pixels
    // (ARGB32, stride width × 4); a draw that paints nothing leaves the buffer's old pixels.
    bool drawWhole(const QSize &size, bool direct, bool holdLock, const std::function<void(uchar *pixels)> &draw);
    // Writer: a changed region at (x, y) of a frame of frameSize, cut at the frame's right and
    // bottom edges. Into a taken buffer it starts a fresh rectangle; into an untaken one the
    // rectangle grows to the bounding box and what neither region covers turns transparent.
    bool writeRegion(int x, int y, const QImage &region, const QSize &frameSize, bool direct);
    // The buffer the writer writes next unless the reader takes the other one first.
    int currentBuffer() const { return m_current; }

    // Reader: joins the segment that the player made.
    bool attach();

    struct Frame
    {
        enum Kind {
            Nothing, // the expected buffer was taken already: the previous frame stands
            Copied,  // the whole frame copied into the reader's own memory (pixels)
            Direct,  // pixels point into the segment; rect is the changed part, stride width × 4
            Refused  // the buffer's header was out of bounds: nothing handed on, the buffer taken
        };
        Kind kind = Nothing;
        const uchar *pixels = nullptr; // the first pixel of rect
        int width = 0;
        int height = 0;
        int stride = 0;
        QRect rect;
        int buffer = -1;
    };
    // Reader: the frame of the buffer it expects, then that buffer marked taken and the other one
    // expected. Frames point into memory that stays valid until the next read.
    Frame read();
    int expectedBuffer() const { return m_expected; }

private:
    uchar *buffer(int index) const;
    bool writeWholeInto(int index, const QImage &frame, bool direct, bool holdLock);
    bool drawWholeInto(int index, const QSize &size, bool direct, bool holdLock, const std::function<void(uchar *)> &draw);
    int pickTarget();

    QSharedMemory m_memory;
    int m_current = 0;
    int m_expected = 0;
    // The reader's own copy, made at the first copied frame at full capacity.
    std::unique_ptr<uchar[]> m_copy;
};
