#pragma once

#include <QMap>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "model/rects/zabstractrenderobject.h"

class IZorvaneRenderObject;
class ZRenderRealTexture;
class ZRenderRectBase;

// The engine surface of a native window (an output window, an echo window or an edit view), with
// the real textures that stand between canvases and it while a switch runs. Main thread.
class ZV_EXPORT ZRenderWindow : public ZAbstractRenderObject
{
public:
    // Binds a new engine target to the widget's native window, black.
    explicit ZRenderWindow(QWidget *widget);
    // A window of a native id without widget (headless outputs).
    explicit ZRenderWindow(unsigned long long windowId);
    // Removes every rectangle drawing into the window and its textures, then the engine target.
    ~ZRenderWindow() override;

    // The texture between the canvas target and this window, made (window-sized, window colour,
    // named "RealTexture_" + window name) when there is none; null for a null canvas target or
    // when the engine makes no texture.
    ZRenderRealTexture *realTextureFor(IZorvaneRenderObject *canvasCore);
    // The texture of the canvas target, or null; never makes one.
    ZRenderRealTexture *realTextureOf(IZorvaneRenderObject *canvasCore) const;
    // Deletes the canvas target's texture with its rectangles.
    void removeRealTexture(IZorvaneRenderObject *canvasCore);
    int realTextureCount() const { return m_realTextures.size(); }

    // Sizes the engine target and stretches every texture rectangle on this window to it.
    void resize(int width, int height);
    QSize size() const { return m_size; }
    void setBackColor(quint32 argb);
    quint32 backColor() const { return m_backColor; }
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    void setFps(quint8 fps) { m_fps = fps; }
    void applyFPS();
    void setTestOutput(bool on);
    void setPreventCrash(bool on);
    void setCaptureToMobile(bool on);
    // False without engine target or when the engine refuses.
    bool setSpliceMode(int rows, int columns);
    // False when the rectangle does not draw into this window or the engine refuses.
    bool setRenderItemLayer(ZRenderRectBase *rect, int layer);
    QWidget *widget() const { return m_widget; }

    void releaseCore() override;

private:
    QMap<IZorvaneRenderObject *, ZRenderRealTexture *> m_realTextures;
    QPointer<QWidget> m_widget;
    bool m_visible = true;
    quint32 m_backColor = 0xff000000u;
    quint8 m_fps = 0;
    QSize m_size{0, 0};
};
