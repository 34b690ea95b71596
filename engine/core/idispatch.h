#pragma once

#include "iunknown.h"

// Automation part of the facade. No type information exists: only the slot order matters.
class IDispatch : public IUnknown
{
public:
    // Answers 1 in *count.
    virtual HRESULT GetTypeInfoCount(uint32_t *count) = 0;
    // The three below answer TYPE_E_CANTLOADLIBRARY: there is no type library.
    virtual HRESULT GetTypeInfo(uint32_t index, uint32_t lcid, void **typeInfo) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, char16_t **names, uint32_t count, uint32_t lcid, int32_t *dispIds) = 0;
    virtual HRESULT Invoke(int32_t dispId, REFIID riid, uint32_t lcid, uint16_t flags, void *params, void *result,
                           void *excepInfo, uint32_t *argErr) = 0;

protected:
    ~IDispatch() = default;
};
