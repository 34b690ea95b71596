#pragma once

#include <QObject>
#include <QPointer>

#include "zglobal.h"

class ZProgramItem;

// The time line of one program: moving its time point tells the program (message 1266 in the
// program's own name, payload the time in ms and a second value).
class ZV_EXPORT ZTimeLine : public QObject
{
    Q_OBJECT

public:
    explicit ZTimeLine(ZProgramItem *program, QObject *parent = nullptr);

    ZProgramItem *program() const;
    int timePoint() const { return m_timePoint; }
    void setTimePoint(int ms, int second = 0);
    // Moves the pointer: pauses a playing program, clamps to 0..duration, queues a group seek of the
    // program's side there and announces the change. Returns the new time. Main thread.
    int setPointTime(int ms);

    // Milliseconds per pixel (always above 0) and the time at x 0.
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    int currentTime() const { return m_currentTime; }
    void setCurrentTime(int ms) { m_currentTime = ms; }
    // x = (t - currentTime) / spacing; t = x * spacing + currentTime, truncated.
    double timeToX(int ms) const { return (ms - m_currentTime) / m_spacing; }
    int xToTime(double x) const { return int(x * m_spacing + m_currentTime); }

signals:
    void pointTimeChanged(int oldTime, int newTime);

private:
    QPointer<QObject> m_program;
    int m_timePoint = 0;
    double m_spacing = 200;
    int m_currentTime = 0;
};
