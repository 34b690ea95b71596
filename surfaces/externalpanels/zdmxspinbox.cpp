#include "surfaces/externalpanels/zdmxspinbox.h"

ZDmxSpinBox::ZDmxSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    setKeyboardTracking(false);
    setStyleSheet(QStringLiteral("QSpinBox:disabled{color:#666666;}"));
}

QString ZDmxSpinBox::textFromValue(int value) const
{
    return value == 0 ? QString() : QString::number(value);
}

int ZDmxSpinBox::valueFromText(const QString &text) const
{
    return text.trimmed().isEmpty() ? 0 : text.toInt();
}

QValidator::State ZDmxSpinBox::validate(QString &input, int &pos) const
{
    if (input.trimmed().isEmpty())
        return QValidator::Acceptable;
    return QSpinBox::validate(input, pos);
}
