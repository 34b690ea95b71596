#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

#include "base/core/zglobal.h"

// Proposes the first free name of a kind: pattern.arg(base).arg(number), numbers from 1,
// e.g. 命令1, 命令2, ... or, with Chinese numerals, 组一, 组二, ...
class ZV_EXPORT ZUniqueName : public QObject
{
    Q_OBJECT

public:
    // uniqueName() gives up after this many taken candidates.
    static constexpr int MaxTries = 100000;

    ZUniqueName(const QString &base, std::function<bool(const QString &)> isTaken,
                const QString &pattern = QStringLiteral("%1%2"), QObject *parent = nullptr);
    // A candidate is taken when the set (fetched anew for every candidate) contains it.
    ZUniqueName(const QString &base, std::function<QSet<QString>()> takenNames,
                const QString &pattern = QStringLiteral("%1%2"), QObject *parent = nullptr);

    void useChineseNumerals();
    // The first candidate that is not taken; empty text when MaxTries candidates were all taken.
    QString uniqueName() const;
    bool isTaken(const QString &name) const;

    // 1 一, 10 十, 11 十一, 25 二十五, 100 一百; above 100 the decimal digits.
    static QString chineseNumeral(int n);

private:
    QString candidate(int n) const;

    QString m_base;
    QString m_pattern;
    std::function<QString(int)> m_formatter;
    std::function<bool(const QString &)> m_isTaken;
};
