#pragma once

#include <QDateTime>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "kinds/items/simclock/st_simulateclockmediastru.h"

// The analogue clock as a widget: the face of its own look record drawn with
// SimulateClock::paintClock, repainted every 500 ms and after each new look. The clock it reads
// is injectable (tests fix the moment). GUI thread only.
class ZV_EXPORT SimulateClockWidget : public QWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit SimulateClockWidget(QWidget *parent = nullptr);

    // Copies the look into the widget's own record and repaints.
    void setClockInfo(const st_SimulateClockMediaStru::_SimulateClockInfo &look);
    // The record the widget draws.
    const st_SimulateClockMediaStru::_SimulateClockInfo &clockInfo() const { return m_look; }
    // The moment each paint reads once (the current local time by default).
    void setClock(Clock clock);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    st_SimulateClockMediaStru::_SimulateClockInfo m_look;
    QTimer m_tick;
    Clock m_clock;
};
