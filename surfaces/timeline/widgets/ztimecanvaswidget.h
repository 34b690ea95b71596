#pragma once

#include <QListWidget>

#include "base/core/zglobal.h"

class ZTimeLineCanvas;
class ZTimeLineProgram;
class ZTimeProgramWidget;

// The list of one stage's program panels, the newest on top, following what its canvas mirror
// announces; Ctrl+wheel moves the pointer of the panel under the wheel. Main thread.
class ZV_EXPORT ZTimeCanvasWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit ZTimeCanvasWidget(ZTimeLineCanvas *canvas, QWidget *parent = nullptr);

    ZTimeLineCanvas *canvas() const { return m_canvas; }
    // Makes the program's panel and lists it on top.
    void addProgramPanel(ZTimeLineProgram *program);
    void removeProgramPanel(ZTimeLineProgram *program);
    void swapProgramPanels(ZTimeLineProgram *a, ZTimeLineProgram *b);
    void refreshProgramPanels();
    ZTimeProgramWidget *panelAt(int row) const;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ZTimeLineCanvas *m_canvas;
};
