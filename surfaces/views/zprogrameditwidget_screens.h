#pragma once

#include <QCoreApplication>

#include "surfaces/views/zprogrameditwidget.h"

// The screens and outputs drawn as frames on every canvas of the area: their frames, properties
// and order, the screen list, auto fill, canvas dragging and the screen editors.
class ZProgramEditScreens
{
    Q_DECLARE_TR_FUNCTIONS(ZProgramEditWidget)

public:
    ZProgramEditScreens(ZProgramEditWidget *widget, ZProgramEditArea &area) : m_w(widget), m_area(area) {}

    void addMonitorToCanvas(ZMonitorItem *monitor);
    void onMonitorPropertyChanged(ZMonitorItem *monitor);
    void onScreenLayerChanged();
    void onScreenOrderChanged(ZMonitorItem *screen, int index);
    void onDisplayScreenList();
    void onSreenHighLight(QAction *action);
    void onBtnAutoFillScreen();
    void onDragMoveCanvas(QAbstractButton *button);
    void onEditMonitor();

private:
    ZProgramEditWidget *m_w;
    ZProgramEditArea &m_area;
};
