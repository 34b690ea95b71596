#include "kinds/items/clock/zweek.h"

#include <QCoreApplication>

QString ZWeek::name(int dayOfWeek)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("ZWeek", "星期一 "), QT_TRANSLATE_NOOP("ZWeek", "星期二 "),
        QT_TRANSLATE_NOOP("ZWeek", "星期三 "), QT_TRANSLATE_NOOP("ZWeek", "星期四 "),
        QT_TRANSLATE_NOOP("ZWeek", "星期五 "), QT_TRANSLATE_NOOP("ZWeek", "星期六 "),
        QT_TRANSLATE_NOOP("ZWeek", "星期日 "),
    };
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    return QCoreApplication::translate("ZWeek", names[dayOfWeek - 1]);
}
