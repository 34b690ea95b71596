#include "model/rects/zrenderrectwindowdelegate.h"

#include "model/rects/zpointrectmapper.h"

ZRenderRectWindowDelegate::ZRenderRectWindowDelegate(const st_RenderRectInfo &info) : ZRenderRectBase(info, true)
{
    // Without a mapper the canvas rectangle is the destination itself
    m_canvasRect = info.mapper ? info.mapper->mapToCanvas(info.dstRect) : info.dstRect;
}

ZRenderRectWindowDelegate::~ZRenderRectWindowDelegate() = default;

void ZRenderRectWindowDelegate::update(bool notify)
{
    info().dstRect = info().mapper ? info().mapper->mapToView(m_canvasRect) : m_canvasRect;
    ZRenderRectBase::update(notify);
}
