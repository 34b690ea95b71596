#pragma once

#include <QFrame>
#include <QList>

#include "engine/core/reelboxtypes.h"
#include "model/media/zrenderrectowner.h"

class ZCanvasItem;
class ZMonitorItem;
class ZRenderRectBase;
class ZRenderWindow;
class ZStageItem;

// The echo view: a scaled copy of what the real stage sends to the screens, drawn by one echo rect
// (kind 3) per canvas and screen into an engine window of its own, with a black background rect
// while echoing is off, the output is black or no screen exists. Main thread.
class ZV_EXPORT ZProgramEchoWidget : public QFrame, public ZRenderRectOwner
{
    Q_OBJECT

public:
    explicit ZProgramEchoWidget(QWidget *parent = nullptr);
    // Removes its rects and its window.
    ~ZProgramEchoWidget() override;

    // Echoes the stage: a new window named "回显窗口" and the background rect.
    void bindStage(ZStageItem *stage);
    // Rects removed, window deleted, no stage.
    void unbindStage();
    // Fits the screens' bounding box into the view with a 5-pixel margin.
    void updateMapping();
    // One echo rect per screen for the canvas / per canvas of the stage for the screen.
    QList<ZRenderRectBase *> addCanvasEchoRects(ZCanvasItem *canvas);
    QList<ZRenderRectBase *> addScreenEchoRects(ZMonitorItem *screen);
    // Re-places every echo rect drawing into this view from its screen's record.
    void updateEchoRects();
    // Background shown when visible and (echo off, output black or no screens).
    void updateBackground(bool visible);
    // Every kind-3 rect shown when visible and echo is on.
    void updateEchoVisibility(bool visible);
    bool isZetaStage() const;
    // A stage the view echoes: the real stage or the Zeta-mode real stage.
    static bool isEchoedStage(const ZStageItem *stage);

    // A screen position in view coordinates (the lower corners one pixel further down).
    PointRect mapToView(const PointRect &position) const;
    ZStageItem *stage() const { return m_stage; }
    ZRenderWindow *echoWindow() const { return m_echoWindow; }
    ZRenderRectBase *backgroundRect() const { return m_backgroundRect; }
    float scale() const { return m_scale; }
    QPointF offset() const { return QPointF(m_offsetX, m_offsetY); }
    QPoint origin() const { return QPoint(m_originX, m_originY); }

signals:
    void sizeChanged();

protected:
    // Stage, canvas and screen messages keep the echo in step; 1284 outputs the pre-edit stage when
    // the named program (or, without one, any program) is in use.
    void customEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ZRenderRectBase *addEchoRect(ZCanvasItem *canvas, ZMonitorItem *screen, const PointRect &mapped);
    static bool setting(const char *key);
    // The window is shown unless an output window kept on top lies over the view.
    void applyWindowOverOutputs();
    // Whether a shown local output window on the view's screen overlaps it
    bool coveredByOutput() const;

    QWidget *m_surface = nullptr;
    ZRenderRectBase *m_backgroundRect = nullptr;
    ZStageItem *m_stage = nullptr;
    ZRenderWindow *m_echoWindow = nullptr;
    float m_scale = 1.0f;
    float m_offsetX = 0;
    float m_offsetY = 0;
    int m_originX = 0;
    int m_originY = 0;
};
