#pragma once

#include "base/core/zobjectref.h"
#include "base/core/zsafeobject.h"

namespace CmdImpl {
namespace Media {

// The target of a document command built for an item: the item's GUID whatever its class, so that
// a command built for an item of another kind still names it and its precondition refuses it.
template <class T>
ZCMD::ZObjectRef<T> documentTarget(const ZSafeObject *item)
{
    return ZCMD::ZObjectRef<T>::fromGuid(item ? item->guid() : ZCMD::ZObjectRefBase::noneGuid());
}

} // namespace Media
} // namespace CmdImpl
