#pragma once

#include <QList>
#include <QString>

#include "base/core/zglobal.h"
#include "base/core/zpointrect.h"

class IZorvaneRenderTarget;
class QObject;
class ZCanvasItem;
class ZProgramItem;
class ZSafeObject;
class ZStageItem;

// The fixed stages.
namespace ZStageIds {
const QString OutputStage = QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}");
const QString PreeditStage = QStringLiteral("{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}");
const QString ZetaOutputStage = QStringLiteral("{30ADCC20-7745-4EF4-A0C0-0EC15BFD740C}");
const QString ZetaPreeditStage = QStringLiteral("{0707F2BA-3C29-49E9-929E-302A33AF785F}");
} // namespace ZStageIds

// What the show model reaches of the stages, their canvases and the outputs. The stages and
// canvases stay opaque here: model/stage implements the directory and installs it at
// start-up. Main thread; every call takes null for a stage or canvas and answers empty.
class ZV_EXPORT IStageDirectory
{
public:
    virtual ~IStageDirectory();

    // The listed stage whose GUID equals the text (letter case counts); null when none.
    virtual ZStageItem *findStage(const QString &id) const = 0;
    // The current stage of the stage manager.
    virtual ZStageItem *currentStage() const = 0;
    // The current stage while the object registry holds it alive; null otherwise.
    virtual ZStageItem *liveCurrentStage() const = 0;
    // The object as a stage, null when it is none.
    virtual ZStageItem *asStage(ZSafeObject *object) const = 0;
    // The stage's GUID.
    virtual QString stageId(const ZStageItem *stage) const = 0;
    // The stage is one of the two output stages, one of the two pre-edit stages, a Zeta stage.
    virtual bool isOutputStage(const ZStageItem *stage) const = 0;
    virtual bool isPreeditStage(const ZStageItem *stage) const = 0;
    virtual bool isZetaStage(const ZStageItem *stage) const = 0;

    // The programs that own canvases of the stage, in canvas order; the first; the main one.
    virtual QList<ZProgramItem *> stagePrograms(const ZStageItem *stage) const = 0;
    virtual ZProgramItem *firstProgram(const ZStageItem *stage) const = 0;
    virtual ZProgramItem *mainProgram(const ZStageItem *stage) const = 0;
    // The program of the stage's render (current) canvas.
    virtual ZProgramItem *renderCanvasProgram(const ZStageItem *stage) const = 0;
    // Makes the canvas the stage's current one (message 2113).
    virtual void setCurrentCanvas(ZStageItem *stage, ZCanvasItem *canvas) = 0;

    // A new canvas of the stage's layout size for the program (the stage's createCanvas).
    virtual ZCanvasItem *createCanvas(ZStageItem *stage, const QString &guid, const QString &name,
                                      ZProgramItem *program) = 0;
    // Gives the canvas to the program and starts it shown or hidden.
    virtual void startCanvas(ZCanvasItem *canvas, ZProgramItem *program, bool visible) = 0;
    // Takes the canvas from its program and removes it from its stage, which deletes it.
    virtual void releaseCanvas(ZCanvasItem *canvas) = 0;
    // The stage that holds the canvas.
    virtual ZStageItem *canvasStage(const ZCanvasItem *canvas) const = 0;
    // The canvas as an object (messages, render destinations).
    virtual QObject *canvasObject(ZCanvasItem *canvas) const = 0;
    virtual QString canvasName(const ZCanvasItem *canvas) const = 0;
    // The engine target the canvas draws into.
    virtual IZorvaneRenderTarget *canvasRenderTarget(const ZCanvasItem *canvas) const = 0;
    // The canvas is shown on its stage; shows or hides it there.
    virtual bool isCanvasVisible(const ZCanvasItem *canvas) const = 0;
    virtual void setCanvasVisible(ZCanvasItem *canvas, bool visible) = 0;

    // The corners lie on the screens of the outputs.
    virtual bool onOutputScreens(const PointRect &corners) const = 0;
    // The region of every output in the screen layout, in output order.
    virtual QList<PointRect> outputRegions() const = 0;
    // Leaves black over fadeMs and waits for its end (the stage's quickQuitBlack).
    virtual void quickQuitBlack(int fadeMs) = 0;
};

// The installed directory; one that answers empty while none is installed.
ZV_EXPORT IStageDirectory *stageDirectory();
// Installs the directory (owned, replacing the one before); null goes back to the empty one.
ZV_EXPORT void installStageDirectory(IStageDirectory *directory);
