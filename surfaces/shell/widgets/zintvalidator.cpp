#include "surfaces/shell/widgets/zintvalidator.h"

namespace ZUILIB {

ZIntValidator::ZIntValidator(QObject *parent) : QIntValidator(parent) {}

ZIntValidator::ZIntValidator(int bottom, int top, QObject *parent) : QIntValidator(bottom, top, parent) {}

QValidator::State ZIntValidator::validate(QString &text, int &pos) const
{
    Q_UNUSED(pos)
    if (text.isEmpty() || text == QLatin1String("-"))
        return Intermediate;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (ok && value >= bottom() && value <= top())
        return Acceptable;
    return Invalid;
}

void ZIntValidator::fixup(QString &text) const
{
    text = QString::number(bottom());
}

void ZIntValidator::setRange(int bottom, int top)
{
    QIntValidator::setRange(bottom, top);
}

} // namespace ZUILIB
