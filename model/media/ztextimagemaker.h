#pragma once

#include <QObject>
#include <QReadWriteLock>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

#include "model/media/st_subtitlemediastru.h"

class QImage;

// A picture handed between the text picture maker, the subtitle item and the engine: 32-bit
// ARGB pixels with straight alpha, rows one after another. An empty size with a null pointer
// means there is no picture. The last holder frees the pixels.
struct ZV_EXPORT TextImageData
{
    QSize size;
    std::shared_ptr<quint32> pixels;

    bool isEmpty() const { return !pixels || size.isEmpty(); }
    // A zeroed (transparent) buffer of the size; empty for an empty size.
    static TextImageData allocate(const QSize &size);
};

// Turns a subtitle record into pictures: the whole text rendered once (the text picture), cut
// into strips of a given length, and scrolling frames of a fixed size on the background colour.
// Rebuilds and strips take the lock for writing (main thread and the engine's image thread);
// frames and the scroll state belong to the thread that owns the maker.
class ZV_EXPORT ZTextImageMaker : public QObject
{
    Q_OBJECT

public:
    using Renderer = std::function<QImage(const QString &text, const QRect &rect)>;
    static constexpr int PatternPixels = 4096;
    static constexpr int MaxDrawWidth = 32767;

    explicit ZTextImageMaker(QObject *parent = nullptr);
    ~ZTextImageMaker() override;
    // Takes the other's text picture, background pattern and record; frame and scroll stay own.
    ZTextImageMaker &operator=(const ZTextImageMaker &other);

    // With rebuild: renders the text picture from the record under the lock; without: copies
    // the record and recomputes the frame size only.
    void setSubtitleStru(const st_SubtitleMediaStru &record, bool rebuild);
    const st_SubtitleMediaStru &subtitleStru() const { return m_record; }
    QSize textSize() const;
    // A copy of the whole text picture, under the lock; null when the text is empty.
    QImage textImage() const;
    // The text picture cut into strips of the length, under the lock.
    TextImageData textStrips(int length);
    // The size a picture takes once cut: mode 1 along the height, mode 2 along the width.
    static QSize stripSize(const QSize &size, int length, int mode);
    // Advances the scroll and composes the next frame; the result shares the maker's frame
    // buffer unless it is folded into strips.
    TextImageData nextFrame(bool fold);
    // The frame at the current scroll position, composed anew (the scroll does not move).
    TextImageData currentFrame(bool fold);
    void advanceScroll();
    void resetScroll();

    QSize frameSize() const { return m_frameSize; }
    int scrollPosition() const { return m_scrollPos; }
    int filledExtent() const { return m_filled; }
    // Replaces the text renderer (the default draws with QPainter); for the next rebuild.
    void setRenderer(Renderer renderer);
    // The default renderer of the record: background or transparent, text in its colour.
    QImage renderText(const QString &text, const QRect &rect) const;

    // Pixels of a picture cut into strips of the length (a copy when no cut is needed).
    static TextImageData cutStrips(const quint32 *pixels, const QSize &size, int length);
    // Copies the source rectangle to the destination point, both clipped to their buffers; a
    // part of the source that falls outside the destination is left out, not shifted.
    static void copyRect(const quint32 *source, const QSize &sourceSize, const QRect &sourceRect, quint32 *target,
                         const QSize &targetSize, const QPoint &targetPoint);

private:
    void rebuild(const st_SubtitleMediaStru &record);
    void updateFrameSize();
    QSize measure(const QString &text) const;
    void drawIntoText(const QImage &image, const QPoint &at);
    static void fillWithPattern(quint32 *target, qint64 pixels, const std::vector<quint32> &pattern);
    int scrollExtent() const;
    int textExtent() const;

    st_SubtitleMediaStru m_record;
    QSize m_textSize;
    std::vector<quint32> m_text;
    std::vector<quint32> m_pattern;
    QSize m_frameSize;
    std::shared_ptr<quint32> m_frame;
    qint64 m_frameBytes = 0;
    int m_scrollPos = 0;
    int m_filled = 0;
    mutable QReadWriteLock m_lock;
    Renderer m_renderer;
};
