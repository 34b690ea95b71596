#include "base/common/inspect/qspybutton.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

QSpyButton::QSpyButton(QWidget *parent)
    : QWidget(parent)
    , m_text(QStringLiteral("Capture"))
{
}

void QSpyButton::setText(const QString &text)
{
    m_text = text;
    update();
}

void QSpyButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_state |= Pressed;
    m_pressPosition = event->pos();
    update();
}

void QSpyButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!(m_state & Pressed) || !(event->buttons() & Qt::LeftButton))
        return;
    m_state |= Dragged;
    // Keep the press point under the cursor; move() works in the parent's coordinates.
    QPoint target = event->globalPos() - m_pressPosition;
    if (parentWidget())
        target = parentWidget()->mapFromGlobal(target);
    move(target);
}

void QSpyButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !(m_state & Pressed))
        return;
    m_state &= ~Pressed;
    update();
    if (m_state & Dragged) {
        m_state &= ~Dragged;
        return;
    }
    emit pressed();
}

void QSpyButton::enterEvent(QEvent *)
{
    m_state |= Hover;
    update();
}

void QSpyButton::leaveEvent(QEvent *)
{
    m_state &= ~Hover;
    update();
}

void QSpyButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool down = m_state & Pressed;
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    QLinearGradient outerGradient(outer.topLeft(), outer.bottomRight());
    outerGradient.setColorAt(down ? 1 : 0, Qt::white);
    outerGradient.setColorAt(down ? 0 : 1, Qt::darkGray);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(outerGradient);
    painter.drawEllipse(outer);

    QRectF inner = QRectF(rect()).adjusted(5, 5, -5, -5);
    if (down)
        inner.translate(2, 2);
    QLinearGradient innerGradient(inner.topLeft(), inner.bottomRight());
    innerGradient.setColorAt(down ? 1 : 0, Qt::darkGray);
    innerGradient.setColorAt(down ? 0 : 1, Qt::lightGray);
    painter.setPen(Qt::NoPen);
    painter.setBrush(innerGradient);
    painter.drawEllipse(inner);

    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, (m_state & Hover) ? m_text : QStringLiteral("QSpy"));
}
