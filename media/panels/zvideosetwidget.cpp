#include "zvideosetwidget.h"

#include "st_mediainfostru.h"
#include "zmediaitembase.h"

ZVideoSetWidget::ZVideoSetWidget(QWidget *parent) : ZDialogContentBase(parent), m_record(new st_MediaInfoStru)
{
    setFixedSize(360, 120);
}

ZVideoSetWidget::~ZVideoSetWidget() = default;

void ZVideoSetWidget::setParam(void *param)
{
    if (const auto *item = static_cast<const ZMediaItemBase *>(param))
        *m_record = item->info();
}

void ZVideoSetWidget::getParam(void *result)
{
    if (auto *record = static_cast<st_MediaInfoStru *>(result))
        *record = *m_record;
}
