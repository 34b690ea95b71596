#pragma once

#include "reelboxtypes.h"

// Base of every engine interface: interface query and reference counting.
class IUnknown
{
public:
    // S_OK with *ppv set and a reference added; E_NOINTERFACE with *ppv = null; E_POINTER for a
    // null ppv. Any thread.
    virtual HRESULT QueryInterface(REFIID riid, void **ppv) = 0;
    // New reference count. Any thread.
    virtual uint32_t AddRef() = 0;
    // New reference count; 0 when the object was destroyed. Any thread.
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};
