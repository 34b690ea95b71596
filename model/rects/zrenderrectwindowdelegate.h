#pragma once

#include "model/rects/zrenderrectbase.h"

// A rectangle drawn straight onto a view's window: it keeps its canvas rectangle and hands the
// engine the mapper's view image of it.
class ZV_EXPORT ZRenderRectWindowDelegate : public ZRenderRectBase
{
    Q_OBJECT

public:
    explicit ZRenderRectWindowDelegate(const st_RenderRectInfo &info);
    ~ZRenderRectWindowDelegate() override;

    PointRect &dstRect() override { return m_canvasRect; }
    void update(bool notify) override;

private:
    PointRect m_canvasRect{};
};
