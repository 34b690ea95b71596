#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include "zsafeobject.h"

class ZCanvasItem;
class ZProgramItem;

// A stage: its canvases in drawing order, each usually owned by a program.
class ZV_EXPORT ZStageItem : public QObject, public ZSafeObject
{
    Q_OBJECT

public:
    ZStageItem(const QString &guid, const QString &name, QObject *parent = nullptr);
    ~ZStageItem() override;

    QString name() const { return m_name; }

    // A new canvas appended after the others.
    ZCanvasItem *createCanvas(const QString &guid, const QString &name);
    // Deletes one of the stage's canvases.
    void removeCanvas(ZCanvasItem *canvas);
    QList<ZCanvasItem *> canvases() const { return m_canvases; }

    // The programs that own canvases of the stage, in canvas order.
    QList<ZProgramItem *> programList() const;
    ZProgramItem *firstProgram() const;
    // The stage's background canvas and the program that owns it.
    ZCanvasItem *renderCanvas() const { return m_renderCanvas; }
    void setRenderCanvas(ZCanvasItem *canvas);
    ZProgramItem *mainProgram() const;

    ZCanvasItem *currentCanvas() const { return m_currentCanvas; }
    // Null or one of the stage's canvases: makes it current and sends message 2113 with the stage.
    void setCurrentCanvas(ZCanvasItem *canvas);

    // The size of the canvases made from now on (the stage's layout size).
    QSize canvasSize() const { return m_canvasSize; }
    void setCanvasSize(const QSize &size) { m_canvasSize = size; }

private:
    QString m_name;
    QSize m_canvasSize{1920, 1080};
    QList<ZCanvasItem *> m_canvases;
    ZCanvasItem *m_renderCanvas = nullptr;
    ZCanvasItem *m_currentCanvas = nullptr;
};
