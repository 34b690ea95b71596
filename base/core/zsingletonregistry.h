#pragma once

#include <QMap>
#include <QString>

#include "base/core/zglobal.h"

// Process-wide record of singleton classes by type name: 0 created, 1 released.
class ZV_EXPORT ZSingletonRegistry
{
public:
    enum State : unsigned char { Created = 0, Released = 1 };

    static void setState(const QString &typeName, State state);
    // -1 when the class was never created.
    static int state(const QString &typeName);
    static bool isReleased(const QString &typeName);
    static QMap<QString, unsigned char> states();

    // Readable name of a class from its run-time type information, e.g. "ZMsgEngine".
    static QString typeName(const char *mangledName);
};
