#include "kinds/items/simclock/simulateclockwidget.h"

#include <QPainter>

#include "kinds/items/simclock/simulateclock.h"

SimulateClockWidget::SimulateClockWidget(QWidget *parent)
    : QWidget(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
    m_tick.setInterval(500);
    connect(&m_tick, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
    m_tick.start();
}

void SimulateClockWidget::setClockInfo(const st_SimulateClockMediaStru::_SimulateClockInfo &look)
{
    m_look = look;
    update();
}

void SimulateClockWidget::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); });
    update();
}

void SimulateClockWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    SimulateClock::paintClock(painter, m_look, m_clock());
}
