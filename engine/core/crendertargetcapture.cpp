#include "crendertargetcapture.h"

CRenderTargetCapture::CRenderTargetCapture() : CBaseObject(u"RenderTargetCapture") {}

CRenderTargetCapture::~CRenderTargetCapture() = default;

bool CRenderTargetCapture::ApplyPending()
{
    if (!TryBeginRead())
        return false;
    EndRead();
    return true;
}
