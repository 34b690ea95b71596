#include "base/toolkit/uilib/zdoubleslider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace ZUILIB {

namespace {

constexpr float sameValue = 0.0001f;

bool differs(float a, float b)
{
    return std::fabs(a - b) > sameValue;
}

} // namespace

ZDoubleSlider::ZDoubleSlider(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(30);
    setFocusPolicy(Qt::StrongFocus);
}

void ZDoubleSlider::setRange(float min, float max)
{
    minimum = min;
    maximum = max;
    if (lowValue < minimum - sameValue) {
        lowValue = minimum;
        emit minValueChanged(int(lowValue));
    }
    if (highValue > maximum + sameValue) {
        highValue = maximum;
        emit maxValueChanged(int(highValue));
    }
}

void ZDoubleSlider::setLabel(QString text)
{
    label = text;
    update();
}

void ZDoubleSlider::setMaxValue(float value)
{
    if (!differs(value, highValue))
        return;
    highValue = value;
    emit maxValueChanged(int(highValue));
}

void ZDoubleSlider::setMinValue(float value)
{
    if (!differs(value, lowValue))
        return;
    lowValue = value;
    emit minValueChanged(int(lowValue));
}

void ZDoubleSlider::moveActiveHandle(float value)
{
    if (activeHandle == 0)
        setMinValue(qBound(minimum, value, highValue));
    else if (activeHandle == 1)
        setMaxValue(qBound(lowValue, value, maximum));
}

void ZDoubleSlider::mousePressEvent(QMouseEvent *event)
{
    if (lowHandleRect.contains(event->pos()))
        activeHandle = 0;
    else if (highHandleRect.contains(event->pos()))
        activeHandle = 1;
    else
        activeHandle = 2;
    if (std::fabs(lowValue - highValue) <= 0.001f) {
        if (std::fabs(lowValue - minimum) <= 0.001f)
            activeHandle = 1;
        else if (std::fabs(lowValue - maximum) <= 0.001f)
            activeHandle = 0;
    }
    update();
}

void ZDoubleSlider::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && width() > 0 && maximum != minimum) {
        const float v = minimum + (maximum - minimum) * float(event->pos().x()) / float(width());
        moveActiveHandle(v);
    }
    update();
}

void ZDoubleSlider::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Left && activeHandle != 2)
        moveActiveHandle((activeHandle == 0 ? lowValue : highValue) - step);
    else if (event->key() == Qt::Key_Right && activeHandle != 2)
        moveActiveHandle((activeHandle == 0 ? lowValue : highValue) + step);
    update();
}

void ZDoubleSlider::leaveEvent(QEvent *)
{
    activeHandle = 2;
    update();
}

void ZDoubleSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("Arial"), 12));
    const QFontMetrics metrics(p.font());
    const int lw = metrics.horizontalAdvance(label);
    p.drawText(QRect(w / 2 - lw / 2, 0, lw, metrics.height()), Qt::AlignCenter, label);

    // A range of zero width places both handles at the left
    const float span = maximum - minimum;
    auto place = [&](float value) {
        int x = span != 0 ? int((value - minimum) * float(w) / span) : 0;
        if (x <= 4)
            x = 4;
        else if (x >= w - 8)
            x = w - 8;
        return x;
    };
    const int g = place(lowValue);
    const int hi = place(highValue);
    p.fillRect(QRect(4, h / 2 - 3, w - 8, 6), QColor("#2a2a2b"));
    p.fillRect(QRect(g + 4, h / 2 - 3, hi - g, 6), QColor("#2687fe"));
    lowHandleRect = QRect(g, h / 2 - 7, 14, 14);
    highHandleRect = QRect(hi - 8, h / 2 - 7, 14, 14);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor("#8befdb"));
    p.setBrush(QColor("#8befdb"));
    p.drawRoundedRect(lowHandleRect, 6, 6);
    p.drawRoundedRect(highHandleRect, 6, 6);
}

} // namespace ZUILIB
