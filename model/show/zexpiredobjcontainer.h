#pragma once

#include <QMap>
#include <QString>

#include "base/core/zglobal.h"

class ZExpiredObject;

// Collects, by GUID, the objects that were marked expired. Holds no ownership.
class ZV_EXPORT ZExpiredObjContainer
{
public:
    // Records GUID -> object once; a GUID already recorded, or a null object, changes nothing.
    virtual void objectExpired(ZExpiredObject *object);
    virtual void objectRevived(ZExpiredObject *object);

    const QMap<QString, ZExpiredObject *> &expiredObjects() const { return m_expired; }

protected:
    ~ZExpiredObjContainer() = default;

private:
    QMap<QString, ZExpiredObject *> m_expired;
};
