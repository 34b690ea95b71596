#include "model/stage/zrenderrealtexture.h"

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanerendertarget.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrendertargets.h"
#include "base/core/zshowengine.h"

ZRenderRealTexture::ZRenderRealTexture() : ZAbstractRenderObject(zrendertargets::create(ZRenderTargetKind::RealTexture))
{
}

ZRenderRealTexture::~ZRenderRealTexture()
{
    ZRenderRectManager::instance()->removeRenderRectByOwner(this);
    releaseCore();
}

bool ZRenderRealTexture::setSize(const QSize &size)
{
    IZorvaneRenderTarget *target = zrendertargets::targetOf(this);
    if (!target)
        return false;
    m_size = size;
    return target->SetSize(size.width(), size.height()) >= 0;
}

bool ZRenderRealTexture::setBackColor(quint32 argb)
{
    IZorvaneRenderTarget *target = zrendertargets::targetOf(this);
    return target && target->SetBackColor(argb) >= 0;
}
