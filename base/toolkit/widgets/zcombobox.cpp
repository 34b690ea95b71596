#include "base/toolkit/widgets/zcombobox.h"

ZComboBox::ZComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

void ZComboBox::showPopup()
{
    const QString shown = currentText();
    if (beforeShow)
        beforeShow();
    QComboBox::showPopup();
    setCurrentText(shown);
}

void ZComboBox::hidePopup()
{
    if (beforeHide)
        beforeHide();
    QComboBox::hidePopup();
}

void ZComboBox::focusOutEvent(QFocusEvent *event)
{
    emit focusOut();
    QComboBox::focusOutEvent(event);
}
