#include "model/stage/zrendertargets.h"

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanerendertarget.h"
#include "model/rects/zabstractrenderobject.h"
#include "base/core/zshowengine.h"

namespace zrendertargets {

IZorvaneRenderTarget *create(ZRenderTargetKind kind, unsigned long long windowId)
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvaneRenderTarget *target = nullptr;
    if (!engine || engine->CreateRenderTarget(&target) < 0 || !target)
        return nullptr;
    switch (kind) {
    case ZRenderTargetKind::Canvas:
        target->BindCanvas();
        break;
    case ZRenderTargetKind::RealTexture:
        target->BindRealTexture();
        break;
    case ZRenderTargetKind::Window:
        target->BindWindow(HWND(windowId));
        break;
    }
    return target;
}

IZorvaneRenderTarget *targetOf(const ZAbstractRenderObject *object)
{
    return object ? dynamic_cast<IZorvaneRenderTarget *>(object->coreObject()) : nullptr;
}

} // namespace zrendertargets
