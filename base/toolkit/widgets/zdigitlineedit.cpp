#include "base/toolkit/widgets/zdigitlineedit.h"

#include <QIntValidator>

ZDigitLineEdit::ZDigitLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new QIntValidator(-100000, 100000, this));
    connect(this, &QLineEdit::textEdited, this, &ZDigitLineEdit::onTextChanaged);
}

void ZDigitLineEdit::setRange(int min, int max)
{
    minimum = min;
    maximum = max;
}

void ZDigitLineEdit::onTextChanaged(const QString &value)
{
    const qint64 number = value.toLongLong();
    if (number > maximum || number < minimum)
        setText(QString::number(lastValue));
    else
        lastValue = number;
}

void ZDigitLineEdit::showEvent(QShowEvent *event)
{
    lastValue = text().toLongLong();
    QLineEdit::showEvent(event);
}
