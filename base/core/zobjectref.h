#pragma once

#include <QString>
#include <cstddef>

#include "base/core/zglobal.h"

class ZSafeObject;

namespace ZCMD {

// The untyped half of an object reference: the GUID text and its look-up in the GUID registry.
class ZV_EXPORT ZObjectRefBase
{
public:
    // The text that names no object
    static QString noneGuid();

    const QString &guid() const { return m_guid; }
    // Names no object ("{nullptr_guid}"); an empty text names an object that cannot be found
    bool isNone() const { return m_guid == noneGuid(); }

protected:
    ZObjectRefBase();
    explicit ZObjectRefBase(const QString &guid) : m_guid(guid) {}
    // The object's GUID; "{nullptr_guid}" for null
    static QString guidOf(const ZSafeObject *object);
    // The live object registered under the GUID; null for none, an empty text or a gone object
    ZSafeObject *find() const;

    QString m_guid;
};

// A reference to a safe object of the class T held by its GUID: it reaches the object through the
// GUID registry at each use, so it gives null once the object is gone, and it crosses a queue or a
// peer as the GUID text. It converts to T* where a pointer is wanted.
template <class T>
class ZObjectRef : public ZObjectRefBase
{
public:
    ZObjectRef() = default;
    ZObjectRef(std::nullptr_t) {}
    ZObjectRef(T *object) : ZObjectRefBase(guidOf(object)) {}
    static ZObjectRef fromGuid(const QString &guid)
    {
        ZObjectRef ref;
        ref.m_guid = guid;
        return ref;
    }
    // The object by its GUID whatever its class: one of another class is named all the same, so a
    // command's target precondition refuses it rather than running on nothing
    static ZObjectRef naming(const ZSafeObject *object) { return fromGuid(guidOf(object)); }

    // The object, when it lives and is a T; null otherwise
    T *get() const { return dynamic_cast<T *>(find()); }
    T *operator->() const { return get(); }
    operator T *() const { return get(); }

    // Names no object, or names a live T: what a command on the target needs before it runs
    bool resolves() const { return isNone() || get() != nullptr; }
};

} // namespace ZCMD
