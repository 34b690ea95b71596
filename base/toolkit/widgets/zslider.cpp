#include "base/toolkit/widgets/zslider.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

ZSlider::ZSlider(QWidget *parent)
    : ZSlider(Qt::Horizontal, parent)
{
}

ZSlider::ZSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    setPageStep(0);
}

void ZSlider::mousePressEvent(QMouseEvent *event)
{
    QSlider::mousePressEvent(event);
    if (width() > 0) {
        const double value = minimum() + double(event->pos().x()) / width() * (maximum() - minimum());
        const double whole = std::trunc(value);
        setValue(int(whole) + (value - whole > 0.5 ? 1 : 0));
    }
    emit sliderClicked();
}

void ZSlider::wheelEvent(QWheelEvent *event)
{
    // Swallowed: neither the slider nor its parents scroll
    event->accept();
}
