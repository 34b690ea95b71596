#include "base/common/widgets/zgradientcolorbar.h"

#include <QLinearGradient>
#include <QPainter>

ZGradientColorBar::ZGradientColorBar(QWidget *parent)
    : QWidget(parent)
{
}

void ZGradientColorBar::start()
{
    m_running = true;
    m_level = int(height() * 0.5);
    update();
}

void ZGradientColorBar::setLevel(float fraction)
{
    if (m_running) {
        // NaN counts as empty
        const float f = fraction > 0.0f ? qMin(fraction, 1.0f) : 0.0f;
        m_level = int(height() * f);
    }
    update();
}

void ZGradientColorBar::paintEvent(QPaintEvent *event)
{
    if (m_running) {
        QPainter painter(this);
        painter.save();
        const int h = height();
        QLinearGradient gradient(0, h, 0, h - m_level);
        gradient.setColorAt(0, QColor(QStringLiteral("#1364c7")));
        gradient.setColorAt(1, QColor(QStringLiteral("#84e5db")));
        painter.setPen(QColor(0, 0, 0, 0));
        painter.setBrush(gradient);
        painter.drawRect(0, h - m_level, width(), m_level);
        painter.restore();
    }
    QWidget::paintEvent(event);
}
