#include "zclockwidget.h"

ZClockWidget::ZClockWidget(const st_SimulateClockMediaStru::_SimulateClockInfo &look, QWidget *parent)
    : ZRecordContent(parent)
{
    m_record = look;
    setFixedSize(360, 120);
}
