#include "cbaseobject.h"

#include "ctextconv.h"

std::atomic<int32_t> CBaseObject::s_liveObjects{0};

CBaseObject::CBaseObject(const char16_t *label)
{
    if (label)
        m_label = CTextConv::toUtf8(label);
    ++s_liveObjects;
}

CBaseObject::~CBaseObject()
{
    --s_liveObjects;
}

uint32_t CBaseObject::Release()
{
    const int32_t count = --m_refCount;
    if (count == 0) {
        // Anything reached during destruction must not free the object a second time
        m_refCount = 1;
        delete this;
        return 0;
    }
    return count < 1 ? 1u : static_cast<uint32_t>(count);
}
