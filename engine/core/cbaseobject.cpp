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
    const int32_t count = m_refCount.fetch_sub(1) - 1;
    if (count == 0) {
        m_refCount = 1;
        lastReleased();
        return 0;
    }
    return count < 1 ? 1u : static_cast<uint32_t>(count);
}

void CBaseObject::lastReleased()
{
    delete this;
}

HRESULT CBaseObject::queryTable(const std::vector<InterfaceEntry> &table, REFIID riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    for (const InterfaceEntry &entry : table) {
        if (entry.iid == riid) {
            *ppv = entry.reach(this);
            addRef();
            return S_OK;
        }
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}
