#pragma once

#include <QImage>
#include <QMutex>
#include <QSize>
#include <memory>

#include "kinds/bridge/zcapturesegment.h"
#include "zofficeconverterbase.h"

class QTimer;
class ZConvertedPdf;

// Mode 3: a live slide show of the presentation on DocHost's off-screen show surface (the
// current slide drawn at the show's size, its own position from 1 and its state, 1 running or 2
// paused; no animation steps, so click index and count are always 0), copied into the capture
// segment named by the argument whenever DocHost's frame timer fires and the reader has taken
// the buffer. Keeps running after convert(): the library's messages move the show, a 30 ms poll
// between Start and Stop reports its page and play state. Main thread, except the size change.
class ZPptCaptureConverter : public ZOfficeConverterBase
{
    Q_OBJECT

public:
    // The argument is "<segment key>|<event name>|<start slide>,<width>,<height>,<always hook>".
    ZPptCaptureConverter(const QString &filePath, const QString &argument, QObject *parent = nullptr);
    ~ZPptCaptureConverter() override;

    // Starts the show and reports "<slides>X<width>X<height>X10X<show id>" (success), or one of
    // the failures; DocHost keeps running either way.
    bool convert() override;
    // Previous 2, Next 3, SetPage 4 (one-based), Start 6, Stop 7, ChangeSize 8 (QSize),
    // PlayPause 15; nothing before the show runs.
    void onMessage(int type, const QVariant &argument) override;

    // One frame into the segment's current buffer; false (the same buffer next time) while the
    // reader has not taken it. Main thread.
    bool writeFrame();

    // The show's state as the poll reads it.
    int currentPosition() const { return m_position; }
    int showState() const { return m_state; }
    QSize captureSize() const;
    int slideCount() const { return m_count; }
    bool isTicking() const;
    // The show surface's picture now.
    QImage surface() const;

    // The largest size of the slide's aspect inside the requested one, rounded to whole pixels;
    // the request when the slide has no size.
    static QSize fitToSlide(const QSize &requested, const QSizeF &slidePoints);
    // The size bounded by the segment's capacity, keeping its aspect.
    static QSize boundedToSegment(const QSize &size);

private:
    void poll();
    void viewStep(int type, const QVariant &argument);
    void resizeShow(const QSize &size);
    void redraw();

    QString m_segmentKey;
    int m_startSlide = 1;
    QSize m_requested;
    std::unique_ptr<ZConvertedPdf> m_deck;
    std::unique_ptr<ZCaptureSegment> m_segment;
    QTimer *m_tick = nullptr;
    bool m_running = false;
    int m_count = 0;
    int m_position = 1;
    int m_state = 1;
    qint64 m_showId = 0;
    // What the poll reported last.
    int m_lastPosition = 1;
    bool m_lastPlaying = true;
    mutable QMutex m_surfaceLock;
    QSize m_size;
    QImage m_surface;
};
