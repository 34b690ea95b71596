#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "zglobal.h"

class ZProgramItem;

// The time line of one program: moving its time point tells the program (message 1266 in the
// program's own name, payload the time in ms and a second value).
class ZV_EXPORT ZTimeLine : public QObject
{
    Q_OBJECT

public:
    // Spacing from "tl_spacing" (200 when unset); refreshes every 40 ms while the program plays.
    explicit ZTimeLine(ZProgramItem *program, QObject *parent = nullptr);

    ZProgramItem *program() const;
    int timePoint() const { return m_timePoint; }
    void setTimePoint(int ms, int second = 0);
    // Moves the pointer: pauses a playing program, clamps to 0..duration, queues a group seek of the
    // program's side there and announces the change. Returns the new time. Main thread.
    int setPointTime(int ms);

    // Milliseconds per pixel and the time at x 0.
    double spacing() const { return m_spacing; }
    // At least 2.5, then at most duration / range; never 0 or below. Signals a change.
    void setSpacing(double spacing);
    // Width of the time area in pixels.
    int range() const { return m_range; }
    void setRange(int range) { m_range = qMax(0, range); }
    // The program's duration, ms (0 without a program).
    int duration() const;
    int visibleSpan() const { return int(m_range * m_spacing); }
    // Moves the pointer only while "TimeLineFollow" is on.
    void followTime(int ms);
    // The ruler's tick step for the spacing: 2, 5 or 10 times a power of ten covering 32 px.
    static int rulerStep(double spacing);
    // The ruler's label of a time, "hh:mm:ss:zzz".
    static QString rulerLabel(int ms);
    int currentTime() const { return m_currentTime; }
    void setCurrentTime(int ms) { m_currentTime = ms; }
    // x = (t - currentTime) / spacing; t = x * spacing + currentTime, truncated.
    double timeToX(int ms) const { return (ms - m_currentTime) / m_spacing; }
    int xToTime(double x) const { return int(x * m_spacing + m_currentTime); }

    // Where the program plays, ms; the program's progress unless a test sets a source.
    void setPlayTimeSource(const std::function<qint64()> &source) { m_playTime = source; }
    // While the program plays: takes its play time as the pointer, signals a change and applies
    // the files' time effects there. Returns whether the pointer moved. Main thread.
    bool refresh();
    // Applies every file's time effects of the program at the program time to its rectangles.
    void applyTimeEffects(int ms);

signals:
    void pointTimeChanged(int oldTime, int newTime);
    void spacingChanged(double spacing);

private:
    QPointer<QObject> m_program;
    int m_timePoint = 0;
    double m_spacing = 200;
    int m_range = 0;
    int m_currentTime = 0;
    std::function<qint64()> m_playTime;
    QTimer m_refresh;
};
