#pragma once

#include <QColor>
#include <QObject>
#include <QSize>
#include <functional>
#include <QString>

#include "base/core/zsafeobject.h"

class IZorvaneRenderObject;
class IZorvaneRenderTarget;
class ZProgramItem;
class ZStageItem;
class ZRenderRectBase;
class ZRenderWindow;

// A canvas of a stage: the engine render target that a program's file rectangles draw into, shown
// on the stage through a rectangle of its own.
class ZV_EXPORT ZCanvasItem : public QObject, public ZSafeObject
{
    Q_OBJECT

public:
    // A canvas of the stage's canvas size.
    ZCanvasItem(const QString &guid, const QString &name, ZStageItem *stage);
    // A canvas of a fixed size, opaque black, with its engine target made at once unless deferred
    // (then on ensureRenderTarget).
    ZCanvasItem(const QString &guid, const QString &name, const QSize &size, ZStageItem *stage,
                bool deferTarget = false);
    ~ZCanvasItem() override;

    QString name() const { return m_name; }
    ZStageItem *stage() const { return m_stage; }
    ZProgramItem *program() const { return m_program; }
    void setProgram(ZProgramItem *program) { m_program = program; }
    IZorvaneRenderTarget *renderTarget() const { return m_target; }
    // Makes the engine target when there is none; null when the engine makes none.
    IZorvaneRenderTarget *ensureRenderTarget();
    QSize size() const { return m_size; }
    QColor backColor() const { return m_backColor; }
    // Kept, and handed to the engine target when there is one.
    void setBackColor(const QColor &color);

    // Inside one engine update: shows or hides every rectangle on the canvas and the canvas on its
    // stage, then refreshes the program's file frames.
    void start(bool visible);
    // Every registered rect that draws this canvas's engine target.
    QList<ZRenderRectBase *> renderRects() const;
    // The windows the canvas is drawn into (through rects the predicate accepts; all without
    // one), each once, ordered by address.
    QList<ZRenderWindow *> outputWindows(const std::function<bool(ZRenderRectBase *)> &predicate = {}) const;

    // Whether the canvas is shown on its stage's outputs (its screens' rects; before it has any,
    // what setVisibleOnStage or start last set).
    bool isVisibleOn(const ZStageItem *stage) const;
    // Shows or hides the canvas on its stage's target and outputs; the editing views keep it.
    void setVisibleOnStage(bool visible);

    // Shows or hides the canvas on one target it is drawn into (the first of its rects drawing
    // there), inside one engine update, refreshes the program's file frames and posts 1016 with
    // the canvas. Nothing for a null target or one the canvas is not drawn into.
    void setVisibleOn(const IZorvaneRenderObject *target, bool visible);
    // Whether that rect is shown / highlighted; false without one.
    bool isVisibleOn(const IZorvaneRenderObject *target) const;
    bool isHighLightOn(const IZorvaneRenderObject *target) const;

private:
    void createCore();
    // The first rect drawing the canvas into the target; null for none.
    ZRenderRectBase *rectOn(const IZorvaneRenderObject *target) const;

    QString m_name;
    QSize m_size;
    QColor m_backColor{Qt::black};
    ZStageItem *m_stage = nullptr;
    ZProgramItem *m_program = nullptr;
    IZorvaneRenderTarget *m_target = nullptr;
    bool m_visibleOnStage = false;
};
