#include "model/show/zexpiredobjcontainer.h"

#include "model/show/zexpiredobject.h"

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
