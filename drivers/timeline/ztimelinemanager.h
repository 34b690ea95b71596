#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>

#include "base/common/widgets/createinstance.h"
#include "base/core/zglobal.h"

class ZStageItem;
class ZTimeLineCanvas;

// The root of the time-line mirrors: one canvas mirror per built-in stage announced after it
// (2101), the current one following the stage manager's current stage (2106). Made by the
// time-line window as its child; the window builds and shows the widgets it announces. Main thread.
class ZV_EXPORT ZTimeLineManager : public QObject, public CreateInstance<ZTimeLineManager>
{
    Q_OBJECT

public:
    explicit ZTimeLineManager(QObject *parent = nullptr);
    ~ZTimeLineManager() override;

    // Mirrors by stage name.
    const QMap<QString, ZTimeLineCanvas *> &canvases() const { return m_canvases; }
    ZTimeLineCanvas *currentCanvas() const { return m_current; }
    ZTimeLineCanvas *canvasOf(const QString &stageName) const { return m_canvases.value(stageName); }

public slots:
    // A mirror for the stage, announced to the window; a mirror of the same name goes first.
    void addCanvasDone(ZStageItem *stage);
    // Hides the current canvas and shows this one; null does nothing.
    void setCurrentCanvas(ZTimeLineCanvas *canvas);

signals:
    // A new mirror; the window makes its widget, hidden.
    void canvasAdded(ZTimeLineCanvas *canvas);
    // The canvas's widget shows or hides.
    void canvasShown(ZTimeLineCanvas *canvas, bool shown);

protected:
    void customEvent(QEvent *event) override;

private:
    QMap<QString, ZTimeLineCanvas *> m_canvases;
    QPointer<ZTimeLineCanvas> m_current;
};
