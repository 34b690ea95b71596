#include "base/common/zuniquename.h"

#include <QStringList>

ZUniqueName::ZUniqueName(const QString &base, std::function<bool(const QString &)> isTaken, const QString &pattern,
                         QObject *parent)
    : QObject(parent), m_base(base), m_pattern(pattern), m_formatter([](int n) { return QString::number(n, 10); }),
      m_isTaken(std::move(isTaken))
{
}

ZUniqueName::ZUniqueName(const QString &base, std::function<QSet<QString>()> takenNames, const QString &pattern,
                         QObject *parent)
    : ZUniqueName(
        base,
        [takenNames](const QString &name) { return takenNames && takenNames().contains(name); },
        pattern, parent)
{
}

void ZUniqueName::useChineseNumerals()
{
    m_formatter = &ZUniqueName::chineseNumeral;
}

bool ZUniqueName::isTaken(const QString &name) const
{
    return m_isTaken && m_isTaken(name);
}

QString ZUniqueName::candidate(int n) const
{
    // Both places filled at once, so a "%" in the base cannot take the number.
    return m_pattern.arg(m_base, m_formatter(n));
}

QString ZUniqueName::uniqueName() const
{
    for (int n = 1; n <= MaxTries; ++n) {
        const QString name = candidate(n);
        if (!isTaken(name))
            return name;
    }
    qWarning("ZUniqueName: no free name for \"%s\" after %d tries", qPrintable(m_base), MaxTries);
    return QString();
}

QString ZUniqueName::chineseNumeral(int n)
{
    static const QStringList units = {tr("零"), tr("一"), tr("二"), tr("三"), tr("四"),
                                      tr("五"), tr("六"), tr("七"), tr("八"), tr("九")};
    static const QStringList tens = {tr("十"), tr("二十"), tr("三十"), tr("四十"), tr("五十"),
                                     tr("六十"), tr("七十"), tr("八十"), tr("九十"), tr("一百")};
    if (n > 100 || n < 0)
        return QString::number(n, 10);
    if (n >= 10) {
        QString text = tens.at(n / 10 - 1);
        if (n % 10 != 0)
            text += units.at(n % 10);
        return text;
    }
    return units.at(n);
}
