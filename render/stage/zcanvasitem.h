#pragma once

#include <QObject>
#include <QString>

#include "zsafeobject.h"

class IZorvaneRenderTarget;
class ZProgramItem;
class ZStageItem;

// A canvas of a stage: the engine render target that a program's file rectangles draw into, shown
// on the stage through a rectangle of its own.
class ZV_EXPORT ZCanvasItem : public QObject, public ZSafeObject
{
    Q_OBJECT

public:
    ZCanvasItem(const QString &guid, const QString &name, ZStageItem *stage);
    ~ZCanvasItem() override;

    QString name() const { return m_name; }
    ZStageItem *stage() const { return m_stage; }
    ZProgramItem *program() const { return m_program; }
    void setProgram(ZProgramItem *program) { m_program = program; }
    IZorvaneRenderTarget *renderTarget() const { return m_target; }

    // Inside one engine update: shows or hides every rectangle on the canvas and the canvas on its
    // stage, then refreshes the program's file frames.
    void start(bool visible);
    // Whether the canvas is shown on its stage's target.
    bool isVisibleOn(const ZStageItem *stage) const;
    void setVisibleOnStage(bool visible);

private:
    QString m_name;
    ZStageItem *m_stage = nullptr;
    ZProgramItem *m_program = nullptr;
    IZorvaneRenderTarget *m_target = nullptr;
    bool m_visibleOnStage = false;
};
