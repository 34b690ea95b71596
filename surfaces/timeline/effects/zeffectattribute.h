#pragma once

#include <QString>

// One animated value of a time-effect kind.
struct _Attribute
{
    QString name;   // shown beside the line and in the dialogs
    QString format; // display pattern with one placeholder ("%1", "%1%", "%1px", "%1°", "%2")
    int bounds = 0; // bit 1: min is a hard limit, bit 2: max is
    double min = 0;
    double max = 0;
    bool integer = true; // no decimals when set, else two

    // The value shown with the pattern.
    QString text(double value) const { return format.arg(value, 0, 'f', integer ? 0 : 2, QLatin1Char(' ')); }
    // The unit suffix of a value box: the pattern without its placeholder.
    QString suffix() const
    {
        QString s = format;
        return s.remove(QStringLiteral("%1")).remove(QStringLiteral("%2"));
    }
};
