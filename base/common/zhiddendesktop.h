#pragma once

#include <QProcessEnvironment>
#include <QString>

#include "base/core/zglobal.h"

// A named place where helper programs run without showing anything on the user's screens: the
// programs get no display connection and draw off-screen (Qt, SDL and LibreOffice alike).
class ZV_EXPORT ZHiddenDesktop
{
public:
    // The desktop of that name, made when it is not open yet; every call is balanced by release().
    static ZHiddenDesktop *acquire(const QString &name);
    // Gives up one use; the desktop closes with its last user. A release beyond the uses (the same
    // handle released twice) changes nothing.
    static void release(ZHiddenDesktop *desktop);
    static bool isOpen(const QString &name);

    QString name() const { return m_name; }
    // The environment a program started on this desktop runs with.
    QProcessEnvironment environment() const;

private:
    explicit ZHiddenDesktop(const QString &name) : m_name(name) {}

    QString m_name;
    int m_users = 0;
};
