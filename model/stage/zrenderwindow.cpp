#include "model/stage/zrenderwindow.h"

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanerendertarget.h"
#include "base/core/zpointrect.h"
#include "model/stage/zrenderrealtexture.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrendertargets.h"
#include "base/core/zshowengine.h"

namespace zrenderwindow {

// The widget's native window. Its creation is sent to the display server at once, so the engine's
// own connection finds it; no event loop runs here (an output may go while one runs).
unsigned long long nativeWindow(QWidget *widget)
{
    return widget->winId();
}

} // namespace zrenderwindow

ZRenderWindow::ZRenderWindow(QWidget *widget)
    : ZAbstractRenderObject(widget ? zrendertargets::create(ZRenderTargetKind::Window, zrenderwindow::nativeWindow(widget))
                                   : nullptr),
      m_widget(widget)
{
    setBackColor(0xff000000u);
}

ZRenderWindow::ZRenderWindow(unsigned long long windowId)
    : ZAbstractRenderObject(zrendertargets::create(ZRenderTargetKind::Window, windowId))
{
    setBackColor(0xff000000u);
}

ZRenderWindow::~ZRenderWindow()
{
    ZRenderWindow::releaseCore();
}

void ZRenderWindow::releaseCore()
{
    IZorvaneRenderObject *core = coreObject();
    if (!core)
        return;
    const QList<ZRenderRealTexture *> textures = m_realTextures.values();
    m_realTextures.clear();
    qDeleteAll(textures);
    // At exit the rectangle manager may be released before the views that hold windows
    if (ZRenderRectManager *rects = ZRenderRectManager::instance())
        rects->removeRenderRect([core](ZRenderRectBase *rect) { return rect->info().dstObj.coreObject() == core; });
    ZAbstractRenderObject::releaseCore();
}

ZRenderRealTexture *ZRenderWindow::realTextureFor(IZorvaneRenderObject *canvasCore)
{
    if (!canvasCore)
        return nullptr;
    if (ZRenderRealTexture *texture = m_realTextures.value(canvasCore))
        return texture;
    auto *texture = new ZRenderRealTexture();
    if (!texture->coreObject()) {
        delete texture;
        return nullptr;
    }
    texture->setName(QStringLiteral("RealTexture_") + name());
    texture->setSize(m_size);
    texture->setBackColor(m_backColor);
    m_realTextures.insert(canvasCore, texture);
    return texture;
}

ZRenderRealTexture *ZRenderWindow::realTextureOf(IZorvaneRenderObject *canvasCore) const
{
    return m_realTextures.value(canvasCore);
}

void ZRenderWindow::removeRealTexture(IZorvaneRenderObject *canvasCore)
{
    delete m_realTextures.take(canvasCore);
}

void ZRenderWindow::resize(int width, int height)
{
    IZorvaneRenderTarget *target = zrendertargets::targetOf(this);
    if (!target)
        return;
    target->SetSize(width, height);
    m_size = QSize(width, height);
    const PointRect whole = pointRectMakeRotated(PointD{0, 0}, 0, float(width), float(height));
    for (ZRenderRealTexture *texture : qAsConst(m_realTextures)) {
        for (ZRenderRectBase *rect : texture->getRenderRectList()) {
            if (rect->info().dstObj.object() != this)
                continue;
            rect->dstRect() = whole;
            rect->update(true);
        }
    }
}

void ZRenderWindow::setBackColor(quint32 argb)
{
    m_backColor = argb;
    if (IZorvaneRenderTarget *target = zrendertargets::targetOf(this))
        target->SetBackColor(argb);
}

void ZRenderWindow::setVisible(bool visible)
{
    if (IZorvaneRenderTarget *target = zrendertargets::targetOf(this)) {
        target->SetVisible(visible ? 1 : 0);
        m_visible = visible;
    }
}

void ZRenderWindow::applyFPS()
{
    if (IZorvaneRenderTarget *target = zrendertargets::targetOf(this))
        target->SetFPS(m_fps);
}

void ZRenderWindow::setTestOutput(bool on)
{
    if (IZorvaneRenderTarget *target = zrendertargets::targetOf(this))
        target->SetTestOutput(on ? 1 : 0);
}

void ZRenderWindow::setPreventCrash(bool on)
{
    if (IZorvaneRenderTarget *target = zrendertargets::targetOf(this))
        target->SetPreventCrash(on ? 1 : 0);
}

void ZRenderWindow::setCaptureToMobile(bool on)
{
    if (IZorvaneRenderTarget *target = zrendertargets::targetOf(this))
        target->SetCaptureToMobile(on ? 1 : 0);
}

bool ZRenderWindow::setSpliceMode(int rows, int columns)
{
    IZorvaneRenderTarget *target = zrendertargets::targetOf(this);
    return target && target->SetSpliceMode(rows, columns) >= 0;
}

bool ZRenderWindow::setRenderItemLayer(ZRenderRectBase *rect, int layer)
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!coreObject() || !rect || !engine || rect->info().dstObj.coreObject() != coreObject())
        return false;
    return engine->SetCanvasToWinRenderItemLayer(rect->renderItem(), layer) >= 0;
}
