#include "model/stage/zwindowrenderpath.h"

#include <algorithm>

#include "engine/core/izorvanerendertarget.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zdeformergemanager.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"
#include "model/stage/zrenderrealtexture.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zscreenitem.h"

namespace zwindowrenderpath {

QList<ZRenderRectBase *> directRects(ZCanvasItem *canvas, ZRenderWindow *window)
{
    IZorvaneRenderObject *source = canvas->renderTarget();
    return ZRenderRectManager::instance()->getRenderRectList([source, window](ZRenderRectBase *rect) {
        return rect->info().srcObj == source && rect->info().dstObj.object() == window;
    });
}

// A copy of a screen's rect warps and blends, or takes the LED shape, as the screen does.
void shapeLikeScreen(ZRenderRectBase *copy, ZRenderRectBase *screenRect)
{
    auto *screen = dynamic_cast<ZScreenItem *>(screenRect->info().owner);
    if (screenRect->info().mode != 4 || !screen)
        return;
    // The copy has the screen rect's destination
    if (screen->transform() == ScreenTransformProjection)
        DeforMergeManagerGetter()->updateMonitorDeforMergeView(screen, copy);
    else if (screen->transform() == ScreenTransformLEDShaped) {
        screen->applyLEDSpecialData({copy});
    }
}

} // namespace zwindowrenderpath

void sortByScreenLayer(QList<ZRenderRectBase *> &rects, const std::function<int(ZRenderRectBase *)> &layerOf)
{
    // Each rect's layer is read once: the comparison is on plain numbers, a strict weak order
    QList<QPair<int, ZRenderRectBase *>> keyed;
    for (ZRenderRectBase *rect : qAsConst(rects))
        keyed.append({qMax(layerOf ? layerOf(rect) : -1, -1), rect});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const QPair<int, ZRenderRectBase *> &a, const QPair<int, ZRenderRectBase *> &b) {
                         return a.first < b.first;
                     });
    rects.clear();
    for (const auto &entry : qAsConst(keyed))
        rects.append(entry.second);
}

ZRenderRectBase *buildWindowRenderPath(ZCanvasItem *canvas, ZRenderWindow *window, bool visible)
{
    if (!window || !canvas || !canvas->renderTarget())
        return nullptr;
    const QSize size = window->size();
    const PointRect whole = pointRectMakeRotated(PointD{0, 0}, 0, float(size.width()), float(size.height()));
    QList<ZRenderRectBase *> direct = zwindowrenderpath::directRects(canvas, window);
    if (ZMonitorManager *monitors = ZMonitorManager::instance()) {
        sortByScreenLayer(direct, [monitors](ZRenderRectBase *rect) {
            auto *screen = dynamic_cast<ZScreenItem *>(rect->info().owner);
            return screen ? monitors->screenLayer(screen) : -1;
        });
    }
    ZRenderRealTexture *texture = window->realTextureFor(canvas->renderTarget());
    if (!texture)
        return nullptr;
    ZRenderRectManager *rects = ZRenderRectManager::instance();
    for (ZRenderRectBase *screenRect : direct) {
        st_RenderRectInfo info;
        info.owner = texture;
        info.srcObj = canvas->renderTarget();
        info.srcType = 1;
        info.dstObj = texture;
        info.srcRect = screenRect->info().srcRect;
        info.dstRect = screenRect->info().dstRect;
        if (ZRenderRectBase *copy = rects->addRenderRect(info)) {
            copy->setYCStretch(false);
            copy->setName(QStringLiteral("Canvas[%1]->RealTexture[%2]").arg(canvas->name(), texture->name()));
            zwindowrenderpath::shapeLikeScreen(copy, screenRect);
        }
        screenRect->setVisible(false, true);
    }
    st_RenderRectInfo info;
    info.owner = texture;
    info.srcObj = texture->coreObject();
    info.srcType = 4;
    info.dstObj = window;
    info.dstRect = whole;
    info.visible = visible;
    ZRenderRectBase *rect = rects->addRenderRect(info);
    if (!rect)
        return nullptr;
    rect->setName(QStringLiteral("RealTexture[%1]->Window[%2]").arg(texture->name(), window->name()));
    rect->setYCStretch(false);
    return rect;
}

void endWindowRenderPath(ZCanvasItem *canvas, ZRenderWindow *window, bool visible)
{
    if (!window || !canvas || !window->realTextureOf(canvas->renderTarget()))
        return;
    for (ZRenderRectBase *rect : zwindowrenderpath::directRects(canvas, window))
        rect->setVisible(visible, true);
    window->removeRealTexture(canvas->renderTarget());
}
