#include "zexpiredobjcontainer.h"

#include "zexpiredobject.h"

void ZExpiredObjContainer::objectExpired(ZExpiredObject *object)
{
    if (!object)
        return;
    const QString guid = object->guid();
    if (!m_expired.contains(guid))
        m_expired.insert(guid, object);
}

void ZExpiredObjContainer::objectRevived(ZExpiredObject *object)
{
    Q_UNUSED(object)
}
