#include "zexcelmediaitem.h"

void ZExcelMediaItem::applyPageSetting(const ExcelPageSetting &setting)
{
    m_pageSetting = setting;
    info().width = setting.pageSize.width() + setting.m1 + setting.m3;
    info().height = setting.pageSize.height() + setting.m2 + setting.m4;
    applySizeToHolders(false);
}
