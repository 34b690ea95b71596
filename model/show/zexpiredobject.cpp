#include "model/show/zexpiredobject.h"

#include "model/show/zexpiredobjcontainer.h"

ZExpiredObject::ZExpiredObject(ZExpiredObjContainer *container) : m_container(container) {}

void ZExpiredObject::setExpired(bool expired)
{
    m_expired = expired;
    if (!m_container)
        return;
    if (expired)
        m_container->objectExpired(this);
    else
        m_container->objectRevived(this);
}
