#include "zclocksettingdlg.h"

ZClockSettingDlg::ZClockSettingDlg(QWidget *parent) : ZRecordContent(parent)
{
    setFixedSize(360, 120);
}
