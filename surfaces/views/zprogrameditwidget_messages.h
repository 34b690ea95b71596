#pragma once

#include <string>

#include <QCoreApplication>

#include "surfaces/views/zprogrameditwidget.h"

class QEvent;

// The area's handler of the application's messages: a view per fixed stage, program files in the
// views, lock, work mode, black-out and volume controls, and commands sent as menu ids.
class ZProgramEditMessages
{
    Q_DECLARE_TR_FUNCTIONS(ZProgramEditWidget)

public:
    ZProgramEditMessages(ZProgramEditWidget *widget, ZProgramEditArea &area, ZProgramEditBars &bars)
        : m_w(widget), m_area(area), m_bars(bars)
    {
    }

    // True when the event was one of the area's messages (then accepted).
    bool customEvent(QEvent *event);
    void createView(ZStageItem *stage);

private:
    void removeView(ZStageItem *stage);
    void onFileAdded(ZProgramFileItemBase *file);
    void onFileRemoved(ZProgramFileItemBase *file);
    void onFilePlaceChanged(ZProgramFileItemBase *file);
    void onFileSelected(ZProgramFileItemBase *file);
    void onReplaceSelected(ZMediaItemBase *item);
    void onLockChanged();
    void onBlackOutput(bool on);
    void showMenuAt(const std::string &text);

    ZProgramEditWidget *m_w;
    ZProgramEditArea &m_area;
    ZProgramEditBars &m_bars;
};
