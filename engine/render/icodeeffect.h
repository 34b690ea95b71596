#pragma once

#include <cstdint>

// An effect drawn as geometry rather than by a pixel shader ("WaveEffect", "Fragment"), made by
// the renderer's CreateCodeEffect. Reference counted; render thread only.
class ICodeEffect
{
public:
    virtual uint32_t AddRef() = 0;
    // At 0 the effect is destroyed.
    virtual uint32_t Release() = 0;
    // Prepares what the effect draws with; false when that cannot be made.
    virtual bool init() = 0;
    // One named parameter (type code, name, value as text); true.
    virtual bool setParam(int32_t type, const char *name, const char *value) = 0;
    // Draws the texture (the plane array of GetTextureResource) into the current render target;
    // false when no texture is given.
    virtual bool render(void *texture) = 0;

protected:
    virtual ~ICodeEffect() = default;
};
