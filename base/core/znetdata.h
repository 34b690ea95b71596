#pragma once

#include <QDataStream>
#include <QHostAddress>
#include <QMap>
#include <QMetaType>
#include <QString>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

// The record of one host of the group: shown name, address, role bit (1, 2, 4, 8; 16 a display
// host), program and version texts, port, whether a controlling host holds it and which one.
struct ZV_EXPORT ZNetData
{
    int magic = 1234;
    QString name;
    QHostAddress address;
    int role = 2;
    QString program;
    QString version;
    QString extraText;
    quint32 port = 0;
    bool held = false;
    // Identity string of the holding host.
    QString holder;
    QHostAddress secondAddress;
    // When true, assigning this record to another keeps the target's data.
    bool keepData = true;
    // What the host publishes; not part of the stream form.
    QMap<QString, ZDataPack> data;

    ZNetData() = default;
    ZNetData(const ZNetData &other) = default;
    // Copies every field but magic; data only when the source's keepData is false.
    ZNetData &operator=(const ZNetData &other);

    // "address" for a display host (role 16), else "address:program".
    QString toString() const;
    // The address part of a name made by toString ("address:program", or the address alone for a
    // display host); IPv6 addresses hold colons of their own. Null when the name holds none.
    static QHostAddress addressOfName(const QString &name);
    // Every bit above the role's highest bit, cut to 16 bits (2 gives 0xFFFC; 0 gives 0xFFFF).
    static int higherRoles(int role);
};

// Stream form: magic, name, address, role, program, version, port, held, holder, secondAddress,
// extraText, keepData. Reading stops after a magic other than 1234.
ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const ZNetData &data);
ZV_EXPORT QDataStream &operator>>(QDataStream &stream, ZNetData &data);

Q_DECLARE_METATYPE(ZNetData)
