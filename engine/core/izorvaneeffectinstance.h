#pragma once

#include "iunknown.h"

struct MEMORY_IMAGE_INFO;

// A shader effect with named parameters, chained on render items. Setters write the pending
// settings, taken over at the next frame; any thread. Results S_OK unless stated.
class IZorvaneEffectInstance : public IUnknown
{
public:
    // Creates or replaces the parameter of that name (type 0 FLOAT, 1 BOOL, 2 INT, 3 TEXTURE,
    // 5 FLOAT4; the value as text). The name "coverImage" is refused with E_FAIL: pictures are
    // handed over with SetCoverImage.
    virtual HRESULT SetParam(const char16_t *name, int32_t type, const char16_t *value) = 0;
    // Size of the effect's output; 0 x 0 keeps the size of the stage before it.
    virtual HRESULT SetOutputSize(int32_t width, int32_t height) = 0;
    // Colour (ARGB) the effect output is cleared to; kept with the settings, the chain clears to transparent.
    // S_OK.
    virtual HRESULT SetClearColor(uint32_t color) = 0;
    // The "coverImage" picture (32-bit BGRA), copied at the call. Null, or a record without
    // pixels, changes nothing; E_FAIL (nothing changed) for a size that is not positive or too large.
    virtual HRESULT SetCoverImage(const MEMORY_IMAGE_INFO *image) = 0;

protected:
    ~IZorvaneEffectInstance() = default;
};
