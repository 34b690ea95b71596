#pragma once

#include "iunknown.h"

// The facade offers this interface but holds no connection points.
class IConnectionPointContainer : public IUnknown
{
public:
    // E_NOTIMPL, *ppEnum = null.
    virtual HRESULT EnumConnectionPoints(void **ppEnum) = 0;
    // CONNECT_E_NOCONNECTION, *ppCP = null.
    virtual HRESULT FindConnectionPoint(REFIID riid, void **ppCP) = 0;

protected:
    ~IConnectionPointContainer() = default;
};
