#pragma once

#include <QHostAddress>
#include <QString>

#include "zglobal.h"

// What the network reports of one host: its shown name, address, role bits (1 control, 2 master,
// 4 backup, 8 slave, 16 display), product and version, and the host it is bound to.
struct ZV_EXPORT ZNetData
{
    QString userName;
    QHostAddress address;
    int role = 0;
    QString product;
    QString product_version;
    bool bound = false;
    // Connection name of the host it is bound to.
    QString host;

    // The address text for a display host, else the address text, ":" and the product.
    QString connectionName() const
    {
        const QString text = address.toString();
        return role == 16 ? text : text + QLatin1Char(':') + product;
    }
};
