#include "base/toolkit/uilib/ztoolbutton.h"

#include <QPainter>

namespace ZUILIB {

ZToolButton::ZToolButton(QWidget *parent)
    : QPushButton(parent)
{
}

ZToolButton::~ZToolButton() = default;

int ZToolButton::stateWord() const
{
    return stateWordOf(this, hovered);
}

int ZToolButton::stateWordOf(const QAbstractButton *button, bool hovered)
{
    int state = 0;
    if (!button->isEnabled())
        state |= Disabled;
    if (button->isChecked())
        state |= Checked;
    if (hovered)
        state |= Hovered;
    if (button->isDown())
        state |= Pressed;
    if (button->hasFocus())
        state |= Focused;
    return state;
}

void ZToolButton::setPainter(StatePainter look)
{
    painter = std::move(look);
    update();
}

void ZToolButton::setPrePainter(StatePainter look)
{
    prePainter = std::move(look);
    update();
}

void ZToolButton::enterEvent(QEvent *)
{
    hovered = true;
    update();
}

void ZToolButton::leaveEvent(QEvent *)
{
    hovered = false;
    update();
}

void ZToolButton::paintEvent(QPaintEvent *event)
{
    if (!painter) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    const int state = stateWord();
    if (prePainter)
        prePainter(p, state);
    painter(p, state);
}

} // namespace ZUILIB
