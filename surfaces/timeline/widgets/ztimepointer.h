#pragma once

#include <QColor>
#include <QMargins>
#include <QPointer>

#include "base/common/widgets/zmaskwidget.h"
#include "surfaces/timeline/effects/ztimeline.h"


// The play position over a program panel: a line with a head at the scale's pointer time,
// amber while "TimeLineFollow" is on, teal while it is off. Main thread.
class ZV_EXPORT ZTimePointer : public ZMaskWidget
{
    Q_OBJECT

public:
    ZTimePointer(ZTimeLine *timeLine, const QMargins &margins, QWidget *panel);

    int position() const { return m_x; }
    QColor colour() const { return m_colour; }
    void setFollow(bool on);

public slots:
    void updatePosition();

private:
    void paintPointer(QPainter &painter);

    QPointer<ZTimeLine> m_timeLine;
    int m_x = 0;
    QColor m_colour;
};
