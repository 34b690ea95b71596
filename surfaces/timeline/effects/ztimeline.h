#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "base/core/zglobal.h"

class ZProgramItem;

// The time scale of one program: maps program milliseconds to pixels of its time area
// (x = (t - currentTime) / spacing, t = x * spacing + currentTime, truncated) and holds the
// pointer. A hand move seeks the program (pausing it first); while the program plays the pointer
// follows its progress every 40 ms without seeking. Every pointer move applies its files' time
// effects there; a move while the program stands also tells it (message 1266 from the program,
// payload (last, point)). Main thread only.
class ZV_EXPORT ZTimeLine : public QObject
{
    Q_OBJECT

public:
    // Spacing from the program pack's "tl_spacing", else the setting "tl_spacing" (200 when unset
    // or not positive). Every change is written into the program pack.
    explicit ZTimeLine(ZProgramItem *program, QObject *parent = nullptr);

    ZProgramItem *program() const;
    // Program time at x 0 of the time area, ms.
    int currentTime() const { return m_currentTime; }
    int pointTime() const { return m_pointTime; }
    // The pointer time announced last.
    int lastTime() const { return m_lastTime; }
    // Milliseconds per pixel; always above 0.
    double spacing() const { return m_spacing; }
    // Width of the time area, px.
    int range() const { return m_range; }
    // The program's duration, ms (0 without a program).
    int duration() const;
    int visibleSpan() const { return int(m_range * m_spacing); }
    // Time at the right edge.
    int endTime() const { return m_currentTime + visibleSpan(); }
    int timeToX(int time) const { return int((time - m_currentTime) / m_spacing); }
    int xToTime(int x) const { return int(x * m_spacing + m_currentTime); }

    void setPointTimeAtX(int x) { setPointTime(xToTime(x)); }
    // setPointTime only while the setting "TimeLineFollow" is on.
    void followTime(int time);
    // Signals rangeRanged on a change.
    void setRange(int range);
    // At least 2.5, then at most duration / range (a zero-length program keeps 2.5). Signals a change.
    void setSpacing(double spacing);
    // Takes the program pack's "tl_spacing" when it holds one above 0 (a pack bound later).
    void loadSpacing();

    // The ruler's tick step for a spacing: 2, 5 or 10 times a power of ten, from the ms 32 px cover.
    static int rulerStep(double spacing);
    // The ruler's label of a time, "hh:mm:ss:zzz".
    static QString rulerLabel(int ms);

    // Where the program plays, ms: its progress unless a test sets a source.
    void setPlayTimeSource(const std::function<qint64()> &source) { m_playTime = source; }
    // The wall clock that tells playback jumps, monotonic ms; a steady clock unless a test sets one.
    void setClock(const std::function<qint64()> &clock);
    QTimer *refreshTimer() { return &m_refreshTimer; }
    // Hands every file's time effects of the program at the program time to its rectangle.
    void applyTimeEffects(int ms);

public slots:
    // Scrolls: clamped to 0, then to duration - visible span (negative when the program is shorter).
    void setCurrentTime(int currentTime);
    // Moves the pointer by hand: pauses a playing program (PlayPause command), clamps to
    // 0..duration, queues a group seek there and signals, also when unchanged.
    void setPointTime(int pointTime);
    // Applies time effects at the pointer and, unless the program plays, tells the program;
    // scrolls a pointer that left the visible span so that it stands 20 px from the left edge.
    void slot_pointTimeChanged(int lastTime, int currentTime);
    // While the program plays: slot_refreshPointTime1 with its progress.
    void slot_refreshPointTime();
    // Follows a playback position without seeking; a position more than 100 ms ahead of the wall
    // clock counts as a jump and signals (time, time).
    void slot_refreshPointTime1(int time);

signals:
    void pointTimeChanged(int lastTime, int time);
    void currentTimeChanged(int time);
    void rangeRanged(int range);
    void spacingChanged(double spacing);

private:
    // Left edge for a wanted one: at least 0, then at most duration - visible span.
    int clampedCurrentTime(int time) const;

    QPointer<QObject> m_program;
    int m_currentTime = 0;
    int m_pointTime = 0;
    int m_lastTime = 0;
    double m_spacing = 200;
    int m_range = 0;
    QTimer m_refreshTimer;
    qint64 m_refreshClock = 0;
    std::function<qint64()> m_clock;
    std::function<qint64()> m_playTime;
};
