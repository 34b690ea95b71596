#pragma once

#include "base/core/zglobal.h"
#include "base/core/zsafeobject.h"

class ZExpiredObjContainer;

// A safe object with an "expired" mark, reported to its container.
class ZV_EXPORT ZExpiredObject : public ZSafeObject
{
public:
    explicit ZExpiredObject(ZExpiredObjContainer *container = nullptr);

    // Stores the mark and tells the container (expired or revived) when there is one.
    virtual void setExpired(bool expired);
    virtual bool isExpired() const { return m_expired; }

    ZExpiredObjContainer *expiredContainer() const { return m_container; }

private:
    bool m_expired = false;
    ZExpiredObjContainer *m_container = nullptr;
};
