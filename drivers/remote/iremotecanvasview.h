#pragma once

#include <QPointF>
#include <QSize>
#include <QString>

#include "base/core/zglobal.h"
#include "base/core/zpointrect.h"

// What the remote control asks of the program edit area whose canvas view it pushes and drives.
// The edit area (surfaces/views) implements it and the play page registers it with
// ZWebSocketManager::setProgramEditWidget. Main thread.
class ZV_EXPORT IRemoteCanvasView
{
public:
    virtual ~IRemoteCanvasView();

    // Whether a canvas view is shown (a current stage with its view).
    virtual bool hasCanvasView() const = 0;
    // The canvas's corners in the view's coordinates; only with a canvas view.
    virtual PointRect remoteCanvasRect() const = 0;
    // One zoom step in (1) or out (-1).
    virtual void remoteScaleStep(int step) = 0;
    // Scrolls the canvas view to the offsets.
    virtual void remoteScrollTo(int x, int y) = 0;
    // The edit area's size.
    virtual QSize remoteAreaSize() const = 0;
    // A remote drop's test and drop (see ZProgramEditWidget::onDrogTest and onDropFileToCanvars).
    virtual int remoteDropTest(const QString &mediaId, const QPointF &viewPoint, const QPointF &canvasPoint,
                               bool onlyReplace) = 0;
    virtual void remoteDrop(const QString &mediaId, const QPointF &viewPoint, const QPointF &canvasPoint) = 0;
};
