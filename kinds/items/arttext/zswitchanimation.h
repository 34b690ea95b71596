#pragma once

#include <QImage>
#include <QObject>
#include <QSharedPointer>

#include "kinds/items/arttext/zanimation.h"

namespace ColorfulWord {

// The sides of a line switch: the leaving line and the entering one.
enum SwitchSide { OutSide = 0, InSide = 1 };

// How one line switch runs: the out animation over [0, outEnd] of the duration, the in animation
// over [inStart, 1]; outside its window a side does nothing at all (the bounds are inside).
class ZV_EXPORT ZSwitchAnimation : public QObject
{
    Q_OBJECT

public:
    ZSwitchAnimation() = default;

    void setIn(QSharedPointer<ZAnimation> animation, double inStart);
    void setOut(QSharedPointer<ZAnimation> animation, double outEnd);
    void setDuration(int ms) { m_duration = ms; }
    int duration() const { return m_duration; }
    QSharedPointer<ZAnimation> in() const { return m_in; }
    QSharedPointer<ZAnimation> out() const { return m_out; }
    double inStart() const { return m_inStart; }
    double outEnd() const { return m_outEnd; }

    // The levels of the side's animation (empty without one).
    int level(SwitchSide side) const;
    // Prepares the out animation, then the in animation.
    void prepare(const QImage &frame);
    // The side's progress at t ms; outside [0, 1] the side is out of its window.
    double progress(SwitchSide side, double t) const;
    bool inWindow(SwitchSide side, double t) const;

    void drawWord(QPainter *painter, int index, int count, double t, ZWordOption &option, SwitchSide side);
    void drawLine(QPainter *painter, double t, QRectF &rect, SwitchSide side);
    void drawFill(QImage &picture, double t, SwitchSide side);
    // The picture drawn into the painter's viewport as the side's compose level changes it.
    void drawCompose(QPainter *painter, double t, const QImage &picture, SwitchSide side);

private:
    ZAnimation *animation(SwitchSide side) const { return side == InSide ? m_in.data() : m_out.data(); }

    QSharedPointer<ZAnimation> m_in;
    double m_inStart = 0;
    QSharedPointer<ZAnimation> m_out;
    double m_outEnd = 1.0;
    int m_duration = 2000;
};

} // namespace ColorfulWord
