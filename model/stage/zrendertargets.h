#pragma once

#include "base/core/zglobal.h"

class IZorvaneRenderTarget;
class ZAbstractRenderObject;

enum class ZRenderTargetKind { Canvas, RealTexture, Window };

// Engine render targets of the stage wrappers.
namespace zrendertargets {

// A new engine target bound as the kind (a window to the native id); null without engine or when
// the engine refuses.
ZV_EXPORT IZorvaneRenderTarget *create(ZRenderTargetKind kind, unsigned long long windowId = 0);
// The wrapper's engine target as a render target, or null.
ZV_EXPORT IZorvaneRenderTarget *targetOf(const ZAbstractRenderObject *object);

} // namespace zrendertargets
