#pragma once

#include "st_clockmediastru.h"
#include "zrecordcontent.h"

// Dialog content of a digital clock's settings. It keeps the record and hands it back unchanged:
// the editors of the clock's look belong to the clock editor, which is not part of it yet. GUI
// thread only.
class ZV_EXPORT ZClockSettingDlg : public ZRecordContent<st_ClockMediaStru>
{
    Q_OBJECT

public:
    explicit ZClockSettingDlg(QWidget *parent = nullptr);
};
