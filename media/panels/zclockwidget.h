#pragma once

#include "st_simulateclockmediastru.h"
#include "zrecordcontent.h"

// Dialog content of an analogue clock's look. It keeps the look record it was made with and hands
// it back unchanged: the editors of the dial and hands are not part of it yet. GUI thread only.
class ZV_EXPORT ZClockWidget : public ZRecordContent<st_SimulateClockMediaStru::_SimulateClockInfo>
{
    Q_OBJECT

public:
    ZClockWidget(const st_SimulateClockMediaStru::_SimulateClockInfo &look, QWidget *parent = nullptr);
    // The edited look.
    st_SimulateClockMediaStru::_SimulateClockInfo result() const { return m_record; }
};
