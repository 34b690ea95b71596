#include "base/core/zobjectref.h"

#include "base/core/zsafeobject.h"
#include "base/core/zsafeobjectregistry.h"

namespace ZCMD {

QString ZObjectRefBase::noneGuid()
{
    return QStringLiteral("{nullptr_guid}");
}

ZObjectRefBase::ZObjectRefBase() : m_guid(noneGuid()) {}

QString ZObjectRefBase::guidOf(const ZSafeObject *object)
{
    return object ? object->guid() : noneGuid();
}

ZSafeObject *ZObjectRefBase::find() const
{
    if (m_guid.isEmpty() || isNone())
        return nullptr;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    return registry ? registry->find(m_guid) : nullptr;
}

} // namespace ZCMD
