#include "base/toolkit/widgets/zbuttongroup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QResizeEvent>

ZButtonGroup::ZButtonGroup(QWidget *parent)
    : QWidget(parent)
{
}

void ZButtonGroup::addButton(QWidget *button)
{
    buttons.append(button);
    totalWidth += button->width();
    connect(button, SIGNAL(clicked()), this, SLOT(onBtnClicked()));
}

QObject *ZButtonGroup::buttonById(int id) const
{
    for (QWidget *button : buttons) {
        if (button->property("buttonID").toInt() == id)
            return button;
    }
    return nullptr;
}

void ZButtonGroup::setButtonChecked(int mask, bool checked)
{
    for (QWidget *button : qAsConst(buttons)) {
        auto *checkable = qobject_cast<QAbstractButton *>(button);
        if (!checkable)
            continue;
        const bool match = (checkable->property("buttonID").toInt() & mask) != 0;
        checkable->setChecked(match ? checked : !checked);
    }
}

void ZButtonGroup::setAlignment(int flag)
{
    alignment = flag;
}

void ZButtonGroup::setClickCallback(ClickCallback function, void *userPointer)
{
    callback = function;
    user = userPointer;
}

void ZButtonGroup::requestLayout()
{
    QApplication::postEvent(this, new QResizeEvent(size(), size()));
}

void ZButtonGroup::onBtnClicked()
{
    if (!callback || !user || !sender())
        return;
    const int id = sender()->property("buttonID").toInt();
    if (id >= 0)
        callback(id, user);
}

void ZButtonGroup::resizeEvent(QResizeEvent *event)
{
    const int n = buttons.size();
    const int free = width() - (n - 1) * spacing - totalWidth;
    int x = 0;
    if (alignment == 2)
        x = free;
    else if (alignment == 4)
        x = free / 2;
    for (QWidget *button : qAsConst(buttons)) {
        if (button->isHidden())
            continue;
        const int w = button->width();
        const int h = button->height();
        button->move(x, (height() - h) / 2);
        x += w + spacing;
    }
    QWidget::resizeEvent(event);
}
